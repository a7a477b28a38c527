#include "ansible/ModuleDiff.h"

#include "platform/Text.h"

namespace zv {
namespace {

using Json = nlohmann::json;

// A missing file reads as empty text; a folder or bytes that are no text
// have none.
bool AsText(const PathState& state, std::wstring& text) {
  if (state.kind == PathState::kMissing) return true;
  return state.kind == PathState::kFile && FileAsText(state.bytes, text);
}

Json FileEntry(const FileChange& change) {
  std::wstring before, after;
  const std::string path = WideToUtf8(change.path);
  if (AsText(change.before, before) && AsText(change.after, after))
    return {{"before_header", path}, {"after_header", path}, {"before", WideToUtf8(before)}, {"after", WideToUtf8(after)}};
  return {{"prepared", WideToUtf8(FormatFileChange(change))}};
}

}  // namespace

Json ModuleDiff(const RunChanges& changes) {
  Json diff = Json::array();
  for (const FileChange& change : changes.files) diff.push_back(FileEntry(change));
  std::wstring rest;
  for (const RegistryKeyChange& change : changes.registry) rest += FormatRegistryChange(change);
  for (const ProcessAction& action : changes.actions) rest += FormatProcessAction(action);
  if (!rest.empty()) diff.push_back({{"prepared", WideToUtf8(rest)}});
  return diff;
}

}  // namespace zv
