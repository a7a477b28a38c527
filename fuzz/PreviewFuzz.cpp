// Preview templates and colours: the input's first line is a colour
// notation and a value ("notation|value") read with ParseColour and written
// back in both formats; the rest, up to a NUL, is a template expanded
// against the preset text after the NUL.

#include "FuzzSupport.h"
#include "preview/PreviewColour.h"
#include "preview/PreviewGenerator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv;
  using namespace zv::fuzz;
  const std::wstring input = TextOf(BytesOf(data, size));
  const size_t lineEnd = std::min(input.find(L'\n'), input.size());
  const std::wstring colourLine = input.substr(0, lineEnd);
  const size_t bar = colourLine.find(L'|');
  TColour colour;
  if (ParseColour(colourLine.substr(0, bar), bar == std::wstring::npos ? L"" : colourLine.substr(bar + 1), colour)) {
    FormatColour(L"RTF", colour.Red, colour.Green, colour.Blue);
    Require(FormatColour(L"HTML", colour.Red, colour.Green, colour.Blue).size() == 7, "an HTML colour is not #RRGGBB");
  }
  const std::wstring rest = lineEnd < input.size() ? input.substr(lineEnd + 1) : std::wstring();
  const size_t nul = std::min(rest.find(L'\0'), rest.size());
  TXIniDocument preset;
  preset.AutoSave = false;
  ParseXIniText(preset, nul < rest.size() ? rest.substr(nul + 1) : std::wstring());
  ExpandTemplateText(rest.substr(0, nul), preset);
  return 0;
}
