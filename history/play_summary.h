#pragma once
// How much each project was played, as its session records say: the
// sessions run, the time they took, when the last one ended. The records of
// all projects are summed up in one small file beside them
// (sessions/[played]: no project's name holds a "]"; older copies of
// Kelvarin do not read it), so that a view of every project reads one file,
// not every project's records. A line
// per project: its name percent-encoded, the sessions, the milliseconds
// played and when the last session ended (milliseconds since the epoch,
// UTC), separated by blanks. The records stay what the summary is made
// from: a project's line is made again from its records whenever one of
// them is written.

#include "history/session_record.h"
#include "store/store_paths.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace kelvarin {

struct PlayFacts {
    int sessions = 0;
    qint64 playedMs = 0;
    qint64 lastPlayedMs = 0; // 0: never played

    friend bool operator==(const PlayFacts&, const PlayFacts&) = default;
};

// The sessions of `records` (restores and the first state are none): their
// count, the time from each one's start to its end summed up, the latest
// end.
PlayFacts playFactsOf(const QList<SessionRecord>& records);

QString playSummaryPath(const StorePaths& paths);

// The summary's lines by project name; lines that do not read as one are
// left out.
QHash<QString, PlayFacts> parsePlaySummary(QByteArrayView text);
QByteArray playSummaryText(const QHash<QString, PlayFacts>& summary);

// The summary of every project that has records, read from them: for a data
// folder whose records were written before the summary was kept.
QHash<QString, PlayFacts> playSummaryFromRecords(const StorePaths& paths);

} // namespace kelvarin
