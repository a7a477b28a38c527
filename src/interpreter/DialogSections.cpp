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

}  // namespace

void ProcessDialogSection(SectionCall& call) {
  const std::wstring& command = call.command;
  const TStringList& lines = call.lines;
  if (command.size() < 2) {
    call.app().LogMessage(lmNoTypeOfSection);
    return;
  }
  const std::wstring text = CutField(call.rest);
  const std::wstring caption = CutField(call.rest);
  const std::wstring buttons = CutField(call.rest);
  const std::wstring defaultLetter = CutField(call.rest);
  if (command[1] != L'm') return;
  // An icon letter in the command wins over the line.
  const std::wstring icon = command.size() > 2 ? std::wstring{L':', command[2]} : LineValue(lines, L"_Icon");
  ShowDialogMessage(call.run, LineOrField(lines, L"_Title", text), LineOrField(lines, L"_Text", caption), icon,
                    LineOrField(lines, L"_Buttons", buttons), LineOrField(lines, L"_Result", defaultLetter));
}

}  // namespace zv
