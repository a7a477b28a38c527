#pragma once
// Byte-order marks and the conversion of whole texts between bytes and the
// core's wide strings.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

enum TTextEncoding : uint8_t {
  teAnsi = 0,     // no mark; the host's ANSI code page
  teUtf8 = 1,     // EF BB BF
  teUtf16LE = 2,  // FF FE, not followed by 00 00
  teUtf16BE = 3,  // FE FF
  teUtf32LE = 4,  // FF FE 00 00
  teUtf32BE = 5,  // 00 00 FE FF
};

// The encoding announced by the mark at the start of `bytes`; `markLength`
// receives how many bytes the mark takes (0 for teAnsi).
TTextEncoding DetectTextEncoding(std::string_view bytes, size_t* markLength);

// Decodes `bytes` (the mark already removed). The text ends at the first NUL
// character. Invalid UTF-8 bytes are carried as U+DC80..U+DCFF escapes so that
// EncodeText gives them back; unpaired UTF-16 surrogates are kept as they are.
std::wstring DecodeText(std::string_view bytes, TTextEncoding encoding);

inline bool IsUtf16(TTextEncoding encoding) { return encoding == teUtf16LE || encoding == teUtf16BE; }

// Encodes `text` with the mark of `encoding`. UTF-32 documents are written as
// UTF-16LE with FF FE.
std::string EncodeText(std::wstring_view text, TTextEncoding encoding);

// The two halves of EncodeText, for texts written piece by piece: the mark
// that starts the bytes, and the encoding of one piece appended to `out`.
// A piece must not end inside a surrogate pair.
std::string_view EncodingMark(TTextEncoding encoding);
void AppendEncoded(std::string& out, std::wstring_view text, TTextEncoding encoding);

}  // namespace zv
