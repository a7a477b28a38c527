/*
 * Lays out the About page as one run of RTF and notes where the web address falls in it.
 * BuildAboutText passes a single writer through the Put helpers from top to bottom. Character and
 * paragraph formatting stays on in the writer from one helper to the next, so their order matters.
 */
#include "about/AboutText.h"

#include <vector>

namespace zv {
namespace {

void PutHeading(TRtfWriter& rtf, const std::wstring& heading) {
  rtf.Control("\\ul").Text(heading).Control("\\ul0").Par();
}

// Nickname in bold, two blanks and the full name at 7 points in brackets.
void PutPerson(TRtfWriter& rtf, const TPerson& person) {
  // Returns to \fs20 after the small brackets, the size PutVersion set for the text below the
  // title.
  rtf.Control("\\b").Text(person.Nickname).Control("\\b0");
  if (!person.FullName.empty()) rtf.Text(L"  ").Control("\\fs14").Text(L"[" + person.FullName + L"]").Control("\\fs20");
}

void PutPeople(TRtfWriter& rtf, const std::vector<TPerson>& people) {
  for (const TPerson& person : people) {
    PutPerson(rtf, person);
    rtf.Par();
  }
}

// Centring lasts until PutVersion writes \ql, and the bold begun on the first line ends only after
// the product family.
void PutTitle(TRtfWriter& rtf, const TLanguage& language, const TAboutValues& values) {
  rtf.Control("\\qc\\b\\fs28").Text(kProductName).Par();
  rtf.Control("\\fs20").Text(language.Text(ltAboutFromDevelopers)).Par();
  rtf.Text(values.ProductFamily).Control("\\b0").Par(2);
}

// "1.2.3 (stage) [month]" with the month not bold. What is empty (no version
// resource, no stage or month set) is left out with its brackets and blank.
void PutVersion(TRtfWriter& rtf, const TLanguage& language, const std::wstring& version,
                const TAboutValues& values) {
  rtf.Control("\\ql\\fs20");
  PutHeading(rtf, language.Text(ltAboutVersion));
  // Version "1.2.3" and stage "beta" give "1.2.3 (beta) "; with no version it is "(beta) ", and
  // with neither nothing is added.
  std::wstring bold = version;
  if (!values.ReleaseStage.empty()) bold += (bold.empty() ? L"(" : L" (") + values.ReleaseStage + L")";
  if (!bold.empty()) bold += L" ";
  rtf.Control("\\b").Text(bold).Control("\\b0");
  if (!values.ReleaseMonth.empty()) rtf.Text(L"[" + values.ReleaseMonth + L"]");
  rtf.Par(2);
}

void PutPeopleSection(TRtfWriter& rtf, const std::wstring& heading, const std::vector<TPerson>& people) {
  PutHeading(rtf, heading);
  PutPeople(rtf, people);
  rtf.Par();
}

// The address in bold; gives where the view shows it.
TTextRange PutAddress(TRtfWriter& rtf, const std::wstring& heading, const std::wstring& address) {
  PutHeading(rtf, heading);
  rtf.Control("\\b");
  // Taken after the heading, whose characters and paragraph mark count; control words do not move
  // the position.
  const size_t start = rtf.ViewPosition();
  rtf.Text(address);
  const TTextRange shown{start, rtf.ViewPosition() - start};
  rtf.Control("\\b0").Par(2);
  return shown;
}

}  // namespace

TAboutText BuildAboutText(const TLanguage& language, const std::wstring& version, const TAboutValues& values) {
  TAboutText about;
  about.Title = std::wstring(kProductName) + L" " + version;
  TRtfWriter rtf;
  PutTitle(rtf, language, values);
  PutVersion(rtf, language, version, values);
  PutPeopleSection(rtf, language.Text(ltAboutAuthor), {values.Author});
  // The author is put in front here because OtherDevelopers leaves him out.
  std::vector<TPerson> developers{values.Author};
  developers.insert(developers.end(), values.OtherDevelopers.begin(), values.OtherDevelopers.end());
  PutPeopleSection(rtf, language.Text(ltAboutDevelopers), developers);
  about.LinkAddress = values.WebAddress;
  about.LinkRange = PutAddress(rtf, language.Text(ltAboutWebPage), values.WebAddress);
  // The range is dropped, so this address is bold but not reported as a link.
  PutAddress(rtf, language.Text(ltAboutFeedback), values.FeedbackAddress);
  PutHeading(rtf, language.Text(ltAboutThanks));
  PutPeople(rtf, values.Thanks);
  about.Rtf = rtf.Finish();
  return about;
}

}  // namespace zv
