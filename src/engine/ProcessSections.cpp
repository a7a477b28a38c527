#include "engine/ProcessSections.h"

namespace zv {

// Not built yet: every command of the family reports itself as missing.
void ProcessProcessSection(AppContext& app, const std::wstring&, std::wstring, const TStringList&, const std::wstring&,
       const std::wstring&) {
  app.LogMessage(lmNotImplemented);
}

}  // namespace zv
