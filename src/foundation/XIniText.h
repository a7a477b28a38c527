#pragma once
// Where the INI document's lines live. A file in an 8-bit encoding stays as
// the bytes that were read, and a line is decoded only when it is read; a
// file in a wide encoding is decoded once, and lines written since are kept
// as wide text. A line is an offset and a length into one of the two.

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/TextEncoding.h"
#include "platform/LargeFile.h"

namespace zv {

struct TLineRef {
  uint32_t pos = 0;
  uint32_t size = 0;  // the top bit marks wide text
};

class TXIniText {
 public:
  // The most bytes or wide characters it holds: offsets take 31 bits.
  static constexpr size_t kMaxUnits = 0x7FFFFFFF;

  // Whether the bytes held are, or from now on will be, in `encoding`: the
  // first bytes decide for all, and only teAnsi and teUtf8 are held as bytes.
  bool UseBytesIn(TTextEncoding encoding);
  // Takes bytes in the encoding UseBytesIn agreed to, or wide text; returns
  // them as they are held now.
  std::string_view AddBytes(TLargeBuffer bytes);
  std::wstring_view AddWide(std::wstring text);

  // A line that is part of the text held (a view into Bytes() or Wide()).
  TLineRef RefOf(std::string_view line) const;
  TLineRef RefOf(std::wstring_view line) const;
  // A line kept from now on: wide text appended, unless it already is a part
  // of the wide text held.
  TLineRef Keep(std::wstring_view line);

  static bool IsWide(TLineRef line) { return (line.size & kWideBit) != 0; }
  static size_t SizeOf(TLineRef line) { return line.size & ~kWideBit; }
  // Valid until the next change of the text held.
  std::string_view BytesOf(TLineRef line) const { return {bytes_.data() + line.pos, SizeOf(line)}; }
  std::wstring_view WideOf(TLineRef line) const { return std::wstring_view(wide_).substr(line.pos, SizeOf(line)); }
  std::wstring Decode(TLineRef line) const;
  std::wstring Decode(std::string_view bytes) const;

  // The encoding of the bytes held, and the bytes themselves, which a save
  // may rewrite in place (moving the lines it points to).
  TTextEncoding ByteEncoding() const { return byteEncoding_; }
  TLargeBuffer& Bytes() { return bytes_; }
  const TLargeBuffer& Bytes() const { return bytes_; }

 private:
  static constexpr uint32_t kWideBit = 0x80000000u;
  TLargeBuffer bytes_;
  std::wstring wide_;
  TTextEncoding byteEncoding_ = teAnsi;
};

}  // namespace zv
