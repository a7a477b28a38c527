#include "capture/IniCapture.h"

#include <algorithm>
#include <map>
#include <set>

#include "config/MainConfiguration.h"
#include "interpreter/ApplicationDriver.h"
#include "foundation/PathUtils.h"
#include "foundation/XIniFile.h"
#include "platform/MemoryFileSystem.h"

namespace zv {
namespace {

bool IsComment(const std::wstring& line) { return !line.empty() && line[0] == L';'; }
std::wstring KeyOf(const std::wstring& line) { return line.substr(0, line.find(L'=')); }
bool IsKeyLine(const std::wstring& line) { return line.find(L'=') != std::wstring::npos; }

struct Section {
  std::wstring name;
  TStringList lines;  // [0] is the text after the header's "]"
  int partner = -1;
  bool commentToggled = false;  // its lines come as they are with "iC+" or "iC-"
};

std::vector<Section> SectionsOf(const std::optional<std::string>& bytes) {
  TXIniDocument doc;
  doc.AutoSave = false;
  if (bytes) ParseXIniBytes(doc, *bytes);
  std::vector<Section> sections;
  for (int32_t i = 0; i <= doc.LastSectionIndex(); ++i)
    sections.push_back({doc.GetSectionName(i), *doc.SectionLines(i)});
  return sections;
}

// The lines of `a` that `b` does not have, counting repeats, in a's order.
std::vector<std::wstring> LinesMissingFrom(const std::vector<std::wstring>& a, const std::vector<std::wstring>& b) {
  std::multiset<std::wstring> rest(b.begin(), b.end());
  std::vector<std::wstring> missing;
  for (const std::wstring& line : a) {
    const auto found = rest.find(line);
    if (found == rest.end())
      missing.push_back(line);
    else
      rest.erase(found);
  }
  return missing;
}

std::vector<std::wstring> Comments(const TStringList& lines) {
  std::vector<std::wstring> comments;
  for (size_t j = 1; j < lines.size(); ++j)
    if (IsComment(lines[j])) comments.push_back(lines[j]);
  return comments;
}

// The first line of each key.
std::map<std::wstring, std::wstring> KeyLines(const TStringList& lines) {
  std::map<std::wstring, std::wstring> keys;
  for (size_t j = 1; j < lines.size(); ++j)
    if (!IsComment(lines[j])) keys.emplace(KeyOf(lines[j]), lines[j]);
  return keys;
}

// The commands of one section, in the order they must run.
struct BodyCommands {
  std::vector<std::wstring> uncomment, remove, set, comment;
};

// The commands that turn one section's lines into another's, step by step.
class BodyDiff {
 public:
  BodyDiff(const TStringList& before, const TStringList& after)
      : after_(after), oldKeys_(KeyLines(before)), newKeys_(KeyLines(after)) {
    const std::vector<std::wstring> oldComments = Comments(before), newComments = Comments(after);
    goneComments_ = LinesMissingFrom(oldComments, newComments);
    newComments_ = LinesMissingFrom(newComments, oldComments);
  }

  BodyCommands Run() {
    FindCommentedIn();
    FindCommentedOut();
    FindRemoved();
    FindSet();
    return std::move(commands_);
  }

 private:
  // A key line the program commented in: "ic-" brings it back as it was.
  void FindCommentedIn() {
    for (const std::wstring& gone : goneComments_) {
      const std::wstring line = gone.substr(1), key = KeyOf(line);
      if (!IsKeyLine(line) || oldKeys_.contains(key) || !newKeys_.contains(key)) continue;
      commands_.uncomment.push_back(line);
      oldKeys_[key] = line;
    }
  }

  // A key line the program commented out: "ic+" on the line. One that is
  // new as a comment is set first, then commented out.
  void FindCommentedOut() {
    for (const std::wstring& comment : newComments_) {
      const std::wstring line = comment.substr(1), key = KeyOf(line);
      if (!IsKeyLine(line) || newKeys_.contains(key)) continue;
      const auto old = oldKeys_.find(key);
      if (old == oldKeys_.end())
        setThenCommented_.insert(line);
      else if (old->second == line)
        commentedOut_.insert(key);
      else
        continue;
      commands_.comment.push_back(line);
    }
  }

  void FindRemoved() {
    for (const auto& [key, line] : oldKeys_)
      if (!newKeys_.contains(key) && !commentedOut_.contains(key)) commands_.remove.push_back(key);
  }

  // New and changed keys, in the order of the new lines; only a key's first
  // line counts, as the commands find the first.
  void FindSet() {
    for (size_t j = 1; j < after_.size(); ++j) {
      const std::wstring& line = after_[j];
      if (IsComment(line)) {
        if (setThenCommented_.contains(line.substr(1))) commands_.set.push_back(line.substr(1));
        continue;
      }
      const auto old = oldKeys_.find(KeyOf(line));
      const bool changed = old == oldKeys_.end() || old->second != line;
      if (changed && newKeys_.at(KeyOf(line)) == line) commands_.set.push_back(line);
    }
  }

  const TStringList& after_;
  std::map<std::wstring, std::wstring> oldKeys_;
  const std::map<std::wstring, std::wstring> newKeys_;
  std::vector<std::wstring> goneComments_, newComments_;
  std::set<std::wstring> commentedOut_, setThenCommented_;
  BodyCommands commands_;
};

class IniDiff {
 public:
  IniDiff(std::vector<Section> before, std::vector<Section> after, std::wstring field, IniDetail detail)
      : old_(std::move(before)), new_(std::move(after)), field_(std::move(field)), detail_(detail) {}

  std::vector<PresetSection> Run() {
    PairSameNames();
    PairRenamed();
    for (size_t i = 1; i < old_.size(); ++i)
      if (old_[i].partner < 0) AddSectionIfUsed(out_, {Command(L"iD", old_[i].name), {}}, false);
    for (const auto& [command, names] : renames_) AddSectionIfUsed(out_, {Command(command, names), {}}, false);
    AddPreambleCommands();
    for (size_t j = 1; j < new_.size(); ++j) AddBodyCommands(j);
    return std::move(out_);
  }

 private:
  std::wstring Command(const std::wstring& command, const std::wstring& section) const {
    return command + L"|" + field_ + L"|" + section;
  }

  void Pair(size_t i, size_t j) {
    old_[i].partner = static_cast<int>(j);
    new_[j].partner = static_cast<int>(i);
  }

  void PairSameNames() {
    for (size_t j = 1; j < new_.size(); ++j)
      for (size_t i = 1; i < old_.size(); ++i)
        if (old_[i].partner < 0 && old_[i].name == new_[j].name) {
          Pair(i, j);
          break;
        }
  }

  // A section that lost its name and one that appeared with the same lines
  // are one section renamed ("iN"), or commented out or in ("iC+", "iC-").
  void PairRenamed() {
    for (size_t j = 1; j < new_.size(); ++j) {
      for (size_t i = 1; i < old_.size() && new_[j].partner < 0; ++i) {
        if (old_[i].partner >= 0) continue;
        const std::wstring command = RenameCommand(old_[i], new_[j]);
        if (command.empty()) continue;
        Pair(i, j);
        new_[j].commentToggled = command != L"iN";
        renames_.emplace_back(command, command == L"iN" ? old_[i].name + L"|" + new_[j].name : NameOf(old_[i]));
      }
    }
  }

  static bool IsCommented(const Section& s) { return !s.name.empty() && s.name[0] == CommentedSectionMark; }
  static std::wstring NameOf(const Section& s) { return IsCommented(s) ? s.name.substr(1) : s.name; }

  static std::wstring RenameCommand(const Section& before, const Section& after) {
    if (IsCommented(before) == IsCommented(after))
      return !IsCommented(before) && before.lines == after.lines ? L"iN" : L"";
    if (NameOf(before) != NameOf(after) || before.lines.size() != after.lines.size()) return L"";
    const Section& plain = IsCommented(before) ? after : before;
    const Section& commented = IsCommented(before) ? before : after;
    for (size_t j = 1; j < plain.lines.size(); ++j)
      if (commented.lines[j] != L";" + plain.lines[j]) return L"";
    return IsCommented(before) ? L"iC-" : L"iC+";
  }

  // Keys before the first section: the line forms of "id" and "im".
  void AddPreambleCommands() {
    const BodyCommands commands = BodyDiff(old_[0].lines, new_[0].lines).Run();
    PresetSection remove{L"id|" + field_, {}}, set{L"im|" + field_, {}};
    for (const std::wstring& key : commands.remove) remove.lines.push_back(L"]" + key);
    for (const std::wstring& line : commands.set) set.lines.push_back(L"]" + line);
    AddSectionIfUsed(out_, std::move(remove));
    AddSectionIfUsed(out_, std::move(set));
  }

  void AddBodyCommands(size_t j) {
    const Section& after = new_[j];
    const bool isNew = after.partner < 0;
    // Commented out, or new as a comment: no command writes its lines.
    if (IsCommented(after) || after.commentToggled) return;
    const TStringList& before = isNew ? kNoLines : old_[after.partner].lines;
    const BodyCommands commands = BodyDiff(before, after.lines).Run();
    const bool changed = !commands.uncomment.empty() || !commands.remove.empty() || !commands.set.empty();
    if (detail_ == IniDetail::kRewriteSections && !isNew && changed && IsPlainKeys(before) && IsPlainKeys(after.lines))
      return AddSectionIfUsed(out_, {Command(L"iM", after.name), {after.lines.begin() + 1, after.lines.end()}});
    AddSectionIfUsed(out_, {Command(L"ic-", after.name), commands.uncomment});
    AddSectionIfUsed(out_, {Command(L"id", after.name), commands.remove});
    // "im" without lines creates a missing section.
    AddSectionIfUsed(out_, {Command(L"im", after.name), commands.set}, !isNew);
    AddSectionIfUsed(out_, {Command(L"ic+", after.name), commands.comment});
  }

  // Key lines only: what "iM" keeps.
  static bool IsPlainKeys(const TStringList& lines) {
    return std::all_of(lines.begin() + 1, lines.end(),
                       [](const std::wstring& line) { return !IsComment(line) && IsKeyLine(line); });
  }

  inline static const TStringList kNoLines{L""};
  std::vector<Section> old_, new_;
  std::wstring field_;
  IniDetail detail_;
  std::vector<std::pair<std::wstring, std::wstring>> renames_;  // command, its section field
  std::vector<PresetSection> out_;
};

}  // namespace

std::vector<PresetSection> IniChangeSections(const std::optional<std::string>& before, const std::string& after,
                                             const std::wstring& field, IniDetail detail) {
  return IniDiff(SectionsOf(before), SectionsOf(after), field, detail).Run();
}

bool ReplayGives(const AppContext& app, const std::wstring& path, const std::optional<std::string>& before,
                 const std::string& after, const std::vector<PresetSection>& sections,
                 const std::wstring& defaultFolder) {
  MemoryFileSystem files;
  const std::wstring presetPath = FolderOfPath(path) + L"zarvo-capture-replay.zv";
  files.PutFile(presetPath, FormatSections(sections));
  if (before) files.PutFile(path, *before);
  AppContext replay(HostContext{app.Host.programFolder, app.Host.currentFolder, app.Host.environment, &files});
  replay.MainSettings = NewEmptyMainSettings(replay.Host);
  auto preset = std::make_shared<TPresetInfo>();
  preset->FilePath = presetPath;
  preset->FileName = LastPathComponent(presetPath);
  // As the captured preset's own [Configuration] asks: a key changed in a
  // file laid out as its program writes it stays one "im" line.
  preset->Configuration.KeepLayout = true;
  PresetRun run(replay, preset);
  ApplyOwnSections(run, presetPath, defaultFolder, L"");
  return files.FileBytes(path) == after;
}

}  // namespace zv
