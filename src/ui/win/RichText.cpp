/*
 * Shows RTF in a read-only rich edit control and reports clicked links. Create loads the library
 * that registers the window class, so it has to come before any other call. Loading streams the
 * bytes in through ReadChunk. Links come from automatic detection or from MarkLink, and a click on
 * either kind reaches OnNotify, which fetches the text and calls onLinkClick.
 */
#include "ui/win/RichText.h"

#include <richedit.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Text.h"

namespace zv::ui {
namespace {

// The rich edit 4.1 class lives in msftedit.dll, loaded once for the run.
bool LoadRichEditLibrary() {
  // The static also remembers a failed load: later calls return false without another try.
  static const win::OwnedModule library(LoadLibraryW(L"msftedit.dll"));
  return library.valid();
}

struct StreamSource {
  const std::string* bytes;
  size_t offset = 0;
};

// Hands over the next piece of the string. If 10,000 bytes are asked for in steps of 4,096, the
// calls give 4,096, 4,096, 1,808 and then 0, which ends the stream. Returning 0 means no error.
DWORD CALLBACK ReadChunk(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
  auto* source = reinterpret_cast<StreamSource*>(cookie);
  const size_t count = std::min(static_cast<size_t>(wanted), source->bytes->size() - source->offset);
  std::memcpy(buffer, source->bytes->data() + source->offset, count);
  source->offset += count;
  *given = static_cast<LONG>(count);
  return 0;
}

}  // namespace

bool RichText::Create(const RichTextArgs& args) {
  if (!LoadRichEditLibrary()) return false;
  DWORD style = ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL;
  if (args.border) style |= WS_BORDER;
  if (!args.wrap) style |= ES_AUTOHSCROLL | WS_HSCROLL;
  if (!Control::Create(args, MSFTEDIT_CLASS, style)) return false;
  // Rich edit takes 32,767 characters unless told otherwise.
  SendMessageW(hwnd(), EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
  // Nothing is typed into a read-only view: it keeps no undo record of the
  // texts it is given.
  SendMessageW(hwnd(), EM_SETUNDOLIMIT, 0, 0);
  // A line width of 1 without a device stops the control from wrapping at the window's edge.
  if (!args.wrap) SendMessageW(hwnd(), EM_SETTARGETDEVICE, 0, 1);
  if (args.detectLinks) {
    SendMessageW(hwnd(), EM_AUTOURLDETECT, TRUE, 0);
    SendMessageW(hwnd(), EM_SETEVENTMASK, 0, ENM_LINK);
  }
  return true;
}

void RichText::LoadRtf(const std::wstring& rtf) { LoadRtfBytes(WideToAnsi(rtf)); }

void RichText::LoadRtfBytes(const std::string& rtf) {
  SetWindowTextW(hwnd(), L"");
  // Locals are enough here: EM_STREAMIN makes all its ReadChunk calls before it returns, so `rtf`
  // is only borrowed.
  StreamSource source{&rtf};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, ReadChunk};
  SendMessageW(hwnd(), EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
}

void RichText::MarkLink(size_t start, size_t length) {
  CHARRANGE range{static_cast<LONG>(start), static_cast<LONG>(start + length)};
  // The link format applies to the selection, so the range is selected first; afterwards the caret
  // goes to the start of the text.
  SendMessageW(hwnd(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  CHARFORMAT2W format{};
  format.cbSize = sizeof(format);
  format.dwMask = CFM_LINK;
  format.dwEffects = CFE_LINK;
  SendMessageW(hwnd(), EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  CHARRANGE none{0, 0};
  SendMessageW(hwnd(), EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&none));
  // ENM_LINK is added to the current mask, keeping its other bits. Without it no EN_LINK would
  // arrive when detectLinks was off.
  SendMessageW(hwnd(), EM_SETEVENTMASK, 0, SendMessageW(hwnd(), EM_GETEVENTMASK, 0, 0) | ENM_LINK);
}

std::wstring RichText::PlainText() const {
  GETTEXTLENGTHEX query{GTL_NUMCHARS | GTL_PRECISE, 1200};
  const LRESULT length = SendMessageW(hwnd(), EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&query), 0);
  std::vector<wchar_t> text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1);
  // The size is in bytes and includes the terminator: 5 characters take 6 slots, or 12 bytes.
  GETTEXTEX get{static_cast<DWORD>(text.size() * sizeof(wchar_t)), GT_DEFAULT, 1200, nullptr, nullptr};
  const LRESULT copied =
      SendMessageW(hwnd(), EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(text.data()));
  return std::wstring(text.data(), static_cast<size_t>(std::max<LRESULT>(copied, 0)));
}

std::wstring RichText::TextRange(LONG first, LONG last) const {
  // A link from 12 to 30 has 18 characters and gets 19 slots, the last for the terminator.
  std::vector<wchar_t> text(static_cast<size_t>(std::max(last - first, 0L)) + 1);
  TEXTRANGEW range{{first, last}, text.data()};
  const LRESULT copied = SendMessageW(hwnd(), EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
  return std::wstring(text.data(), static_cast<size_t>(std::max<LRESULT>(copied, 0)));
}

bool RichText::OnNotify(NMHDR* header, LRESULT* result) {
  if (header->code != EN_LINK || !onLinkClick) return false;
  const auto* link = reinterpret_cast<const ENLINK*>(header);
  // EN_LINK also reports mouse moves and button presses; acting on the release alone gives one
  // call per click.
  if (link->msg != WM_LBUTTONUP) return false;
  onLinkClick(TextRange(link->chrg.cpMin, link->chrg.cpMax));
  *result = 0;
  return true;
}

}  // namespace zv::ui
