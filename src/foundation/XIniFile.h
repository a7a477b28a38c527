#pragma once
// The line-preserving INI document: every INI-style file the program reads or
// writes goes through it. Sections are ordered lists of lines; comments,
// commented-out sections and the order of everything survive a rewrite.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "foundation/TextEncoding.h"
#include "foundation/XIniText.h"
#include "platform/FileSystem.h"

namespace zv {

using TStringList = std::vector<std::wstring>;

// A section name starting with this character stands for a commented-out
// header (";[name]") in the file.
inline constexpr wchar_t CommentedSectionMark = L'\xFFFD';

inline constexpr bool ReadMode = false;
inline constexpr bool WriteMode = true;

// The line break a document writes. Files whose lines all end with LF alone
// keep LF; every other file is written with CR LF.
enum class LineBreak { kCrLf, kLf };
#ifdef _WIN32
inline constexpr LineBreak kNewFileLineBreak = LineBreak::kCrLf;
#else
inline constexpr LineBreak kNewFileLineBreak = LineBreak::kLf;
#endif

// One section: its name and its lines. Lines read from a file stay where
// the document keeps the file's text until a caller asks for the live list
// with Lines(); reading them and the document's own changes never need one
// string per line, which keeps large files lean to load, change and save.
class TXIniSection {
 public:
  // A section holding copies of `lines`; lines[0] is its Trailer.
  TXIniSection(const TXIniText& text, std::wstring name, TStringList lines);
  // A section whose Trailer is a line of `text`, which outlives it.
  TXIniSection(const TXIniText& text, std::wstring name, TLineRef trailer);

  std::wstring name;

  size_t LineCount() const { return list_ ? list_->size() : refs_.size(); }
  // Line j (0 is the Trailer).
  std::wstring Line(size_t j) const;
  // The live list of lines ([0] is the Trailer; the body lines follow).
  TStringList& Lines();
  const TStringList& Lines() const;

  // For the document: key lookup (index >= 1 of the first body line whose
  // name part matches, or -1), the value part of line j, and changes.
  int32_t FindKey(std::wstring_view key, bool caseSensitive) const;
  std::wstring ValueOf(size_t j) const;
  void SetLine(size_t j, TLineRef line);
  void AppendLine(TLineRef line);
  void EraseLine(size_t j);
  void SetLines(TStringList lines);
  // One empty Trailer and nothing else.
  void Clear();

  // Calls visit with each line from `first` on, as it is held: a TLineRef
  // (which a save may move) or, in a live list, the text.
  template <class Visit>
  void VisitLines(size_t first, Visit visit) {
    if (list_)
      for (size_t j = first; j < list_->size(); ++j) visit(std::wstring_view((*list_)[j]));
    else
      for (size_t j = first; j < refs_.size(); ++j) visit(refs_[j]);
  }
  template <class Visit>
  void VisitLines(size_t first, Visit visit) const {
    const_cast<TXIniSection*>(this)->VisitLines(first, [&visit](const auto& line) { visit(line); });
  }

 private:
  // The name part of line j matches `key`.
  bool NameMatches(size_t j, std::wstring_view key, bool caseSensitive) const;
  uint64_t NameHashOf(TLineRef line, bool caseSensitive) const;
  int32_t FindKeyFrom(size_t first, std::wstring_view key, bool caseSensitive) const;
  int32_t FindIndexedKey(std::wstring_view key, bool caseSensitive) const;
  void ForgetKeys() const { keys_.reset(); }

  // Sections of fewer lines are searched in order.
  static constexpr size_t kIndexedLineCount = 256;
  struct KeyIndex {
    bool caseSensitive;
    std::unordered_map<uint64_t, uint32_t> firstLine;  // by hash of the name part
  };

  const TXIniText* text_;
  std::vector<TLineRef> refs_;
  mutable std::optional<TStringList> list_;  // once made, the lines live here
  mutable std::optional<KeyIndex> keys_;     // only while the lines are refs_
};

// Whether a key was found; the numbers are the design's status codes.
enum class ReadStatus : uint8_t { kFound = 0, kMissing = 2 };

class TXIniDocument {
 public:
  std::wstring FileName;
  // Where Save writes FileName; none: Save writes nothing.
  FileSystem* Files = nullptr;
  // Kept from the load of a file that is to be changed until the document
  // goes, after its last save, so that another run waits to load it.
  std::unique_ptr<FileLock> HeldLock;
  // [0] is the Preamble. Changed only through the operations below, which
  // keep the index of names up to date.
  const std::vector<TXIniSection>& Sections() const { return sections_; }
  TTextEncoding Encoding = teAnsi;
  int32_t CurrentSection = 0;
  std::wstring CurrentSectionName;
  bool Mode = ReadMode;
  bool CaseSensitive = true;
  bool AutoSave = true;
  bool Modified = false;
  bool FileExisted = false;
  LineBreak LineBreakStyle = kNewFileLineBreak;
  // Save keeps the layout of the file it loaded: only the lines that changed
  // are written anew, every other byte stays, and a file in which nothing
  // changed is not written at all. Off: the normalising save.
  bool KeepLayout = false;

  TXIniDocument();
  // Runs SaveIfModified first when AutoSave is set.
  ~TXIniDocument();
  TXIniDocument(const TXIniDocument&) = delete;
  TXIniDocument& operator=(const TXIniDocument&) = delete;

  // --- current-section API ---
  void SelectSection(const std::wstring& name);
  void SelectSectionIndex(int32_t i);
  std::wstring ExchangeString(const std::wstring& key, const std::wstring& value);
  int32_t ExchangeInteger(const std::wstring& key, int32_t value);
  bool ExchangeBoolean(const std::wstring& key, bool value);
  void ExchangeSectionLines(TStringList& lines);
  ReadStatus ReadCurrentValue(const std::wstring& key, std::wstring& value) const;
  int32_t FindCurrentKey(const std::wstring& key) const;
  void AppendCurrentValue(const std::wstring& key, const std::wstring& value);
  void ClearCurrentSection();
  void DeleteCurrentKey(const std::wstring& key);

  // --- index-based API ---
  int32_t LastSectionIndex() const { return static_cast<int32_t>(sections_.size()) - 1; }
  int32_t FindSection(const std::wstring& name) const;
  std::wstring GetSectionName(int32_t i) const;
  // Live list of section i (changes do not set Modified), or nullptr.
  TStringList* SectionLines(int32_t i);
  const TStringList* SectionLines(int32_t i) const;
  int32_t SectionLineCount(int32_t i) const;
  // Index (>= 1) of the first body line whose name part matches; -1 when
  // none; -2 when i is invalid.
  int32_t FindKey(int32_t i, const std::wstring& key) const;
  // kMissing leaves the value empty (0, false).
  ReadStatus ReadValue(int32_t i, const std::wstring& key, std::wstring& value) const;
  ReadStatus ReadSectionValue(const std::wstring& section, const std::wstring& key,
                              std::wstring& value) const;
  ReadStatus ReadInteger(int32_t i, const std::wstring& key, int32_t& n) const;
  ReadStatus ReadBoolean(int32_t i, const std::wstring& key, bool& b) const;
  uint8_t ReadLine(int32_t i, int32_t j, std::wstring& name, std::wstring& value) const;
  void WriteValue(int32_t i, const std::wstring& key, const std::wstring& value);
  void WriteInteger(int32_t i, const std::wstring& key, int32_t n);
  void WriteBoolean(int32_t i, const std::wstring& key, bool b);
  void WriteSectionValue(const std::wstring& section, const std::wstring& key,
                         const std::wstring& value);
  void AppendValue(int32_t i, const std::wstring& key, const std::wstring& value);
  void RenameKey(int32_t i, const std::wstring& key, const std::wstring& newKey);
  void DeleteKey(int32_t i, const std::wstring& key);
  void DeleteLine(int32_t i, int32_t j);
  void ClearSection(int32_t i);
  void DeleteSection(int32_t i);
  void RenameSection(int32_t i, const std::wstring& name);
  void AddSection(const std::wstring& name);
  // Inserts before index i (1..LastSectionIndex+1); lines[0] acts as the
  // Trailer. Does not set Modified.
  void InsertSection(int32_t i, const std::wstring& name, TStringList lines);

  // Writes the document to FileName through Files (atomically; see
  // FileSystem::WriteFileAtomic) and
  // clears Modified whether or not the file could be written. Returns whether
  // it was written.
  bool Save();
  bool SaveIfModified();

  // The whole text Save writes, before encoding, and a copy of the bytes it
  // writes.
  std::wstring BuildText() const;
  std::string EncodedText() const;
  // The bytes Save writes, laid over the bytes the document holds where it
  // can (so a large file needs no second copy), else EncodedText; valid
  // until the next change.
  std::string_view SavedBytes();

  // What LoadXIni does with the file's bytes, which the document keeps:
  // detects the encoding and the line breaks, then parses the text into the
  // document's sections. False, with nothing parsed, for a text too large
  // to hold.
  bool LoadBytes(TLargeBuffer bytes);

 private:
  friend void ParseXIniText(TXIniDocument& doc, const std::wstring& text);

  // Writes the text Save writes over the bytes the document holds, moving
  // its lines along; false (nothing changed) when the lines are not held
  // as those bytes.
  bool RewriteBytes();

  // The save that keeps the layout; false when the file's text as last read
  // or written is not known (the file did not exist, or the normalising save
  // wrote it).
  bool CanKeepLayout() const;
  bool SaveKeepingLayout();
  // `bytes` written when `changed`; true when nothing needed writing.
  bool WriteChangedText(std::string_view bytes, bool changed);
  // The lines of all sections, their Trailers counted: what a save writes
  // but for its blank lines.
  size_t HeldLineCount() const;

  bool IsValidIndex(int32_t i) const { return i >= 0 && i <= LastSectionIndex(); }
  bool IsChangeableIndex(int32_t i) const { return i >= 1 && i <= LastSectionIndex(); }
  bool NamesEqual(const std::wstring& a, const std::wstring& b) const;
  void Changed();
  void AppendSection(TXIniSection section);
  // After any change of names or order but an append.
  void SectionsRearranged();
  static std::wstring IndexKey(const std::wstring& name, bool caseSensitive);

  static constexpr size_t kIndexedSectionCount = 16;
  std::vector<TXIniSection> sections_;
  // The first section of each name (lower-cased when not CaseSensitive).
  mutable std::optional<std::unordered_map<std::wstring, int32_t>> index_;
  mutable bool indexCaseSensitive_ = true;

  // The file's text and lines written since, which the sections point into.
  TXIniText text_;
  std::string savedCopy_;  // SavedBytes when they could not be laid over text_
  // A last byte of a UTF-16 file that makes no whole unit, written back
  // after the text so that a save loses nothing.
  std::optional<char> oddTail_;
  // Where the loaded text starts among the units text_ holds, and how many.
  size_t loadedStart_ = 0;
  size_t loadedUnits_ = 0;
  bool normalisedOnDisk_ = false;  // the normalising save wrote the file
  // What the file holds after a save that kept the layout (the bytes with
  // their mark, or the text).
  std::optional<std::string> keptBytes_;
  std::optional<std::wstring> keptWide_;
};

// `line` holding `value`, its own name part and the blanks after its "="
// kept ("filemode = true" becomes "filemode = false"); blanks in front of
// `value` give way to the line's own.
std::wstring WithValue(std::wstring_view line, std::wstring_view value);
// `line` with its key named `newName`, the blanks around the name and the
// value part kept.
std::wstring WithKeyName(std::wstring_view line, std::wstring_view newName);

// 2: no list or j out of range; 1: no "=", name is the whole line; 0: split
// at the first "=".
uint8_t SplitLine(const TStringList* lines, int32_t j, std::wstring& name, std::wstring& value);

// A new document loaded from fileName in `files`, which it saves to: empty
// when no file is there, nullptr when a file exists but cannot be read.
std::unique_ptr<TXIniDocument> LoadXIni(FileSystem& files, const std::wstring& fileName);
std::unique_ptr<TXIniDocument> OpenXIni(FileSystem& files, const std::wstring& fileName, bool caseSensitive,
                                        bool autoSave);
// `doc`, when there is one, with CaseSensitive and AutoSave set as OpenXIni
// sets them.
std::unique_ptr<TXIniDocument> WithOpenFlags(std::unique_ptr<TXIniDocument> doc, bool caseSensitive,
                                             bool autoSave);

// Parses text into the document's sections; exposed so tests and fuzzers
// reach it without files.
void ParseXIniText(TXIniDocument& doc, const std::wstring& text);
// LoadBytes on a copy of `bytes`.
void ParseXIniBytes(TXIniDocument& doc, std::string_view bytes);

}  // namespace zv
