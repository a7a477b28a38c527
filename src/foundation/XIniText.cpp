/*
 * Holds the document's text in two stores, bytes and wide characters, and turns lines into offsets
 * and back. Adding text may move a store in memory, which ends earlier views but leaves references
 * valid. UseBytesIn has to agree to an encoding before bytes are added.
 */
#include "foundation/XIniText.h"

#include <functional>

#include "platform/Text.h"

namespace zv {
namespace {

// Text added later goes after the text held, whose offsets stay.
std::wstring_view Add(std::wstring& held, std::wstring added) {
  const size_t start = held.size();
  if (held.empty())
    held = std::move(added);
  else
    held.append(added);
  return std::wstring_view(held).substr(start);
}

std::string_view Add(TLargeBuffer& held, TLargeBuffer added) {
  const size_t start = held.size();
  if (held.empty())
    held = std::move(added);
  else
    held.Append(added.View());
  return held.View().substr(start);
}

}  // namespace

// Asking while no bytes are held also sets the encoding; after that, bytes held as teAnsi make a
// request for teUtf8 return false.
bool TXIniText::UseBytesIn(TTextEncoding encoding) {
  if (encoding != teAnsi && encoding != teUtf8) return false;
  if (bytes_.empty()) byteEncoding_ = encoding;
  return encoding == byteEncoding_;
}

std::string_view TXIniText::AddBytes(TLargeBuffer bytes) { return Add(bytes_, std::move(bytes)); }

std::wstring_view TXIniText::AddWide(std::wstring text) { return Add(wide_, std::move(text)); }

TLineRef TXIniText::RefOf(std::string_view line) const {
  return {static_cast<uint32_t>(line.data() - bytes_.data()), static_cast<uint32_t>(line.size())};
}

TLineRef TXIniText::RefOf(std::wstring_view line) const {
  return {static_cast<uint32_t>(line.data() - wide_.data()), static_cast<uint32_t>(line.size()) | kWideBit};
}

TLineRef TXIniText::Keep(std::wstring_view line) {
  if (line.empty()) return {0, kWideBit};
  // std::less_equal orders unrelated pointers reliably, which the built-in operator does not
  // promise.
  const std::less_equal<const wchar_t*> notAfter;
  if (notAfter(wide_.data(), line.data()) && notAfter(line.data() + line.size(), wide_.data() + wide_.size()))
    return RefOf(line);
  // The old size is where the appended line will begin, so it is read first.
  const size_t start = wide_.size();
  wide_.append(line);
  return {static_cast<uint32_t>(start), static_cast<uint32_t>(line.size()) | kWideBit};
}

std::wstring TXIniText::Decode(TLineRef line) const {
  return IsWide(line) ? std::wstring(WideOf(line)) : Decode(BytesOf(line));
}

std::wstring TXIniText::Decode(std::string_view bytes) const {
  return byteEncoding_ == teUtf8 ? Utf8ToWide(bytes) : AnsiToWide(bytes);
}

}  // namespace zv
