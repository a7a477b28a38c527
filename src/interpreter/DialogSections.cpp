#include "interpreter/DialogSections.h"

#include "interpreter/DialogMessageTemplate.h"
#include "foundation/TextUtils.h"

namespace zv {
namespace {

// The value of the first line "<name>=..." (name without letter case);
// empty when there is none.
std::wstring LineValue(const TStringList& lines, std::wstring_view name) {
  for (const std::wstring& line : lines)
    if (line.size() > name.size() && line[name.size()] == L'=' &&
        SameTextNoCase(std::wstring_view(line).substr(0, name.size()), name))
      return line.substr(name.size() + 1);
  return {};
}

// A line with a value stands in for the argument field.
std::wstring LineOrField(const TStringList& lines, std::wstring_view name, const std::wstring& field) {
  std::wstring value = LineValue(lines, name);
  return value.empty() ? field : value;
}

// "dm": a message box. An icon letter after the m wins over the line.
void ShowMessage(SectionCall& call) {
  const std::wstring& command = call.command;
  const TStringList& lines = call.lines;
  const std::wstring text = CutField(call.rest);
  const std::wstring caption = CutField(call.rest);
  const std::wstring buttons = CutField(call.rest);
  const std::wstring defaultLetter = CutField(call.rest);
  const std::wstring icon = command.size() > 2 ? std::wstring{L':', command[2]} : LineValue(lines, L"_Icon");
  ShowDialogMessage(call.run, LineOrField(lines, L"_Title", text), LineOrField(lines, L"_Text", caption), icon,
                    LineOrField(lines, L"_Buttons", buttons), LineOrField(lines, L"_Result", defaultLetter));
}

// Any other letter does nothing.
void RunOtherDialog(SectionCall& call) {
  if (call.command.size() < 2) call.app().LogMessage(lmNoTypeOfSection);
}

constexpr SectionOperation kDialogOperations[] = {{L"m", ShowMessage}};

}  // namespace

const SectionFamily kDialogFamily{L'd', kDialogOperations, RunOtherDialog, 5, false, false};

}  // namespace zv
