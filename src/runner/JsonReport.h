#pragma once
// The machine-readable report of a run (docs/report.md describes it): each
// preset with its sections' outcomes and log lines, the changes, and whether
// anything changed or failed.

#include <string>

#include "runner/ChangeReport.h"
#include "runner/RunRecord.h"

namespace zv {

// The report as UTF-8 JSON text.
std::string FormatJsonReport(const RunRecord& record, const RunChanges& changes, bool dryRun);

// `text` as a JSON string, quotes included. Characters that are no Unicode
// text (Linux's escapes of undecodable bytes) are written as \u escapes.
std::wstring JsonString(std::wstring_view text);

}  // namespace zv
