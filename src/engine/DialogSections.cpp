#include "engine/DialogSections.h"

#include "engine/DialogMessageTemplate.h"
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

void ProcessDialogSection(AppContext& app, const std::wstring& command, std::wstring rest, const TStringList& lines,
                          const std::wstring&, const std::wstring&) {
  if (command.size() < 2) {
    app.LogMessage(lmNoTypeOfSection);
    return;
  }
  const std::wstring text = CutField(rest);
  const std::wstring caption = CutField(rest);
  const std::wstring buttons = CutField(rest);
  const std::wstring defaultLetter = CutField(rest);
  if (command[1] != L'm') return;
  // An icon letter in the command wins over the line.
  const std::wstring icon = command.size() > 2 ? std::wstring{L':', command[2]} : LineValue(lines, L"_Icon");
  ShowDialogMessage(app, LineOrField(lines, L"_Title", text), LineOrField(lines, L"_Text", caption), icon,
                    LineOrField(lines, L"_Buttons", buttons), LineOrField(lines, L"_Result", defaultLetter),
                    app.CurrentPreset.get());
}

}  // namespace zv
