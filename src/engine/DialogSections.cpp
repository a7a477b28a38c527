#include "engine/DialogSections.h"

namespace zv {

// Not built yet: every command of the family reports itself as missing.
void ProcessDialogSection(AppContext& app, const std::wstring&, std::wstring, const TStringList&, const std::wstring&,
       const std::wstring&) {
  app.LogMessage(lmNotImplemented);
}

}  // namespace zv
