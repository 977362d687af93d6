/*
 * Compares what a project's configuration says with what the emulator answers when it is run
 * without a window. checkProject learns the emulator's keys, builds the launch file, reads both
 * texts into a Reading and asks for the known keys in a single run; Verdicts then turns
 * occurrences and answers into table rows. The project file has to be read before the launch file,
 * because the last occurrence of a key is the one in force. A failure on the way returns an error
 * and no rows. unlistedValues needs no run: it holds changed settings against the learned lists.
 */
#include "emulator/project_check.h"

#include "emulator/autoexec_lines.h"
#include "emulator/conf_reader.h"
#include "emulator/configuration_harvest.h"
#include "emulator/emulator_keys.h"
#include "emulator/headless_run.h"
#include "emulator/launch_file.h"
#include "store/byte_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QSet>

namespace kelvarin {

namespace {

// One key line as the emulator reads it.
struct Occurrence {
    QByteArray written; // the section it stands under, lower case
    QByteArray section; // the section the emulator files it under, lower case; empty: ignored
    QByteArray key;     // lower case
    QByteArray value;   // trimmed
    // False for lines of the launch file, which can override a value but are neither counted as
    // duplicates nor given key rows.
    bool inProject = false;
};

// The one form under which answers, last occurrences and counts are filed: "[SBlaster] IRQ" and
// "[sblaster] irq" both become "sblaster/irq".
QByteArray lookupName(QByteArrayView section, QByteArrayView key) {
    return section.toByteArray().toLower() + '/' + key.toByteArray().toLower();
}

// The key lines of the files as the emulator reads them, one file after the other.
class Reading {
public:
    explicit Reading(ConfDialect dialect)
        : dialect_(std::move(dialect)) {}

    // Keys before a file's first header are not read.
    void read(QByteArrayView text, bool inProject) {
        for (ConfLine& line : readConfLines(text, dialect_)) {
            // Lines under a section the emulator ignores are kept, with an empty `section`, so
            // that keyRow can report them.
            if (line.kind != ConfLineKind::Key || line.written.isEmpty())
                continue;
            // The line gives the value as offsets into `text`, so it is cut from there; the copy
            // lets the occurrence outlive the text.
            occurrences_.append(
                {std::move(line.written), std::move(line.section), std::move(line.name),
                 text.sliced(line.valueBegin, line.valueEnd - line.valueBegin).toByteArray(),
                 inProject});
        }
    }

    const QList<Occurrence>& occurrences() const { return occurrences_; }
    const ConfDialect& dialect() const { return dialect_; }

private:
    ConfDialect dialect_;
    // In reading order over both files; Verdicts relies on it to find the last occurrence.
    QList<Occurrence> occurrences_;
};

// The number of single-character insertions, deletions and replacements that turn `a` into `b`,
// worked out with one row of the usual table: "irg" and "irq" are 1 apart, "irq" and an empty text
// 3.
int editDistance(QByteArrayView a, QByteArrayView b) {
    QList<int> row(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[j] = static_cast<int>(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        // Keeps the previous row's value to the upper left, which row[j - 1] no longer holds once
        // it has been overwritten.
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            // On the right-hand side row[j] is still the previous row's value (drop a character of
            // `a`), row[j - 1] is already this row's (insert one of `b`), and the diagonal costs 1
            // only when the characters differ.
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// 0.74 takes a value for false when it starts with 0, d or f or is "off";
// the later emulators know a fixed set of words.
std::optional<bool> booleanValue(QByteArrayView value, Dialect dialect) {
    // The same word can mean opposite things: "no" starts with none of 0, d and f, so it is true
    // on 0.74 and false on the others. A word in neither list gives nothing, which can happen only
    // outside 0.74.
    const QByteArray word = value.toByteArray().toLower();
    if (dialect == Dosbox074)
        return !(word.startsWith('0') || word.startsWith('d') || word.startsWith('f') ||
                 word == "off");
    static const QByteArrayList yes{"true", "on", "yes", "enabled", "1"};
    static const QByteArrayList no{"false", "off", "no", "disabled", "0", "none"};
    if (yes.contains(word))
        return true;
    if (no.contains(word))
        return false;
    return std::nullopt;
}

// A leading minus counts as a digit, so that negative numbers are compared with lists of numbers.
// An empty text is no number.
bool startsWithDigit(QByteArrayView word) {
    return !word.isEmpty() && ((word[0] >= '0' && word[0] <= '9') || word[0] == '-');
}

// The listed values are words, and incomplete: only the first word of a value
// is looked up, a number only in a list of numbers, a word only in a list of
// words ("fixed 40000" and "max 80%" pass the cycles list "auto, fixed, max").
bool outsideListed(QByteArrayView value, const QByteArrayList& listed) {
    if (listed.isEmpty())
        return false;
    // "fixed 40000" gives "fixed" and "220,5" gives "220". Splitting an empty text still yields
    // one empty part, so first() has something to return.
    const QByteArray word = value.toByteArray().simplified().split(' ').first().split(',').first();
    const bool numbers = std::all_of(listed.begin(), listed.end(), startsWithDigit);
    // For the list "7, 5, 3" the value 99 is looked up and found outside, while "auto" is a word
    // among numbers and passes. A list that mixes both kinds counts as one of words.
    if (word.isEmpty() || startsWithDigit(word) != numbers)
        return false;
    return std::none_of(listed.begin(), listed.end(), [&word](const QByteArray& listedWord) {
        return listedWord.compare(word, Qt::CaseInsensitive) == 0;
    });
}

// "irq: 99 is not one of 7, 5, 3, 9, 10, 11, 12"
QString unlistedText(QByteArrayView key, QByteArrayView value, const QByteArrayList& listed) {
    return QCoreApplication::translate("kelvarin", "%1: %2 is not one of %3")
        .arg(QString::fromLatin1(key), QString::fromLocal8Bit(value),
             QString::fromLatin1(listed.join(", ")));
}

// Gives each setting and each other key of the project file its verdict. Everything is prepared in
// the constructor and only read afterwards. `learned` and `answers` are held by reference, so they
// must outlive the object; the occurrences are kept as its own list.
class Verdicts {
public:
    Verdicts(const Learned& learned, const Reading& reading,
             const QHash<QByteArray, QByteArray>& answers)
        : learned_(learned)
        , answers_(answers)
        , label_(learned.identity.label()) {
        const QList<Occurrence>& all = reading.occurrences();
        for (qsizetype i = 0; i < all.size(); ++i) {
            const QByteArray name = lookupName(all[i].section, all[i].key);
            // Later occurrences overwrite earlier ones, so the index of the last remains. With
            // irq=7 in the project file and irq=5 in the launch file, last_ leads to the 5 while
            // the project count stays 1: an override by the launch file is no duplicate.
            last_.insert(name, i);
            if (all[i].inProject)
                ++projectCounts_[name];
        }
        occurrences_ = all;
    }

    // One row for a setting of the window, though several emulator keys may carry it: their
    // answers are joined in one column and their verdicts reduced to one.
    CheckRow settingRow(const SettingEntry& setting, const EmulatorSettings& shown,
                        const QStringList& notApplied) const {
        CheckRow row{QString::fromLatin1(setting.key),
                     QString::fromLocal8Bit(storedText(setting, shown).trimmed()),
                     {},
                     Verdict::Applied,
                     {}};
        // Such a setting gets its verdict without a look at the answers, so its emulator column
        // stays empty.
        if (notApplied.contains(row.setting)) {
            row.verdict = Verdict::NotApplicable;
            row.detail =
                QCoreApplication::translate("kelvarin", "%1 has no equivalent").arg(label_);
            return row;
        }
        QStringList answered;
        QList<CheckRow> problems;
        const unsigned bit = settingBit(setting.key);
        // Ends as the largest count of any one key, not the sum: a cycles line beside two
        // cpu_cycles lines gives 2, whereas one line of each gives 1 and is no duplicate.
        int written = projectCounts_.value(lookupName(setting.section, setting.key));
        for (const EmulatorKeyEntry& entry : emulatorKeyTable) {
            const QByteArray name = lookupName(entry.section, entry.key);
            if ((entry.dialects & learned_.identity.dialect) == 0 || (entry.settings & bit) == 0 ||
                !last_.contains(name))
                continue;
            if (name != lookupName(setting.section, setting.key))
                written = std::max(written, projectCounts_.value(name));
            // The last occurrence over both files, which may be the launch file's. So the value
            // judged here is the one the emulator was given last, even where the window's text in
            // the row is spelled otherwise.
            const Occurrence& used = occurrences_[last_.value(name)];
            answered << QString::fromLatin1(entry.key) + QLatin1Char('=') +
                            QString::fromLocal8Bit(answers_.value(name));
            // The count is passed as 1 to keep duplicates out of the single verdicts; they are
            // judged once for the whole row below.
            problems << valueRow(used, 1);
        }
        row.emulator = answered.join(QStringLiteral(", "));
        // The first problem in the order of emulatorKeyTable gives the row its verdict and detail;
        // later ones are dropped.
        for (const CheckRow& problem : problems)
            if (problem.verdict != Verdict::Applied && row.verdict == Verdict::Applied) {
                row.verdict = problem.verdict;
                row.detail = problem.detail;
            }
        // A duplicate is named only when no key had another problem.
        if (row.verdict == Verdict::Applied && written > 1)
            writtenTwice(row, QString::fromLatin1(setting.key), written);
        return row;
    }

    // The rows of the project file's keys that are no settings of the window.
    QList<CheckRow> keyRows(const QStringList& notApplied) const {
        QList<CheckRow> rows;
        QSet<QByteArray> seen;
        for (const Occurrence& occurrence : occurrences_) {
            const QByteArray name = lookupName(occurrence.written, occurrence.key);
            // `seen` goes by the section as written, so a key under two headers gets two rows.
            // isStoredKey goes by the section the emulator files it under, so a misplaced line of
            // a stored setting is still left to settingRow.
            if (!occurrence.inProject || isStoredKey(occurrence) || seen.contains(name))
                continue;
            seen.insert(name);
            rows << keyRow(lastInProject(occurrence), notApplied);
        }
        return rows;
    }

private:
    static bool isStoredKey(const Occurrence& occurrence) {
        return std::any_of(settingTable.begin(), settingTable.end(), [&](const SettingEntry& s) {
            return occurrence.section == s.section && occurrence.key == s.key;
        });
    }

    // Looks at project lines only, so the row shows what the file says last and not what the
    // launch file puts over it. The reference stays valid because occurrences_ does not change
    // after construction.
    const Occurrence& lastInProject(const Occurrence& first) const {
        const Occurrence* found = &first;
        for (const Occurrence& occurrence : occurrences_)
            if (occurrence.inProject && occurrence.written == first.written &&
                occurrence.key == first.key)
                found = &occurrence;
        return *found;
    }

    CheckRow keyRow(const Occurrence& occurrence, const QStringList& notApplied) const {
        const QString key = QString::fromLatin1(occurrence.key);
        const QString written = QString::fromLatin1(occurrence.written);
        const LearnedKey* known = learned_.configuration.find(occurrence.section, occurrence.key);
        CheckRow row{key, QString::fromLocal8Bit(occurrence.value), {}, Verdict::Applied, {}};
        // The order of the cases matters. An ignored section is tested before an unknown key,
        // since its empty name finds no learned key either and would otherwise end in a spelling
        // suggestion. The section comparison comes after both, when the key is known to be read
        // somewhere.
        if (notApplied.contains(key)) {
            row.verdict = Verdict::NotApplicable;
            row.detail =
                QCoreApplication::translate("kelvarin", "%1 cannot take it as shown").arg(label_);
        } else if (occurrence.section.isEmpty()) {
            row.verdict = Verdict::UnknownKey;
            row.detail = QCoreApplication::translate(
                             "kelvarin", "[%1] is no section of %2, its keys are ignored")
                             .arg(written, label_);
        } else if (known == nullptr) {
            row.verdict = Verdict::UnknownKey;
            row.detail = QCoreApplication::translate("kelvarin", "%1: did you mean %2?")
                             .arg(key, closestKey(occurrence));
        } else if (occurrence.section != occurrence.written) {
            row.emulator = answerOf(occurrence);
            row.verdict = Verdict::OtherSection;
            row.detail = QCoreApplication::translate(
                             "kelvarin", "%1: written under [%2], %3 reads it under [%4]")
                             .arg(key, written, label_, QString::fromLatin1(occurrence.section));
        } else {
            // Lines are counted under the section the emulator reads, so those written under
            // different headers but filed together add up.
            const CheckRow value = valueRow(
                occurrence, projectCounts_.value(lookupName(occurrence.section, occurrence.key)));
            row.emulator = value.emulator;
            row.verdict = value.verdict;
            row.detail = value.detail;
        }
        return row;
    }

    QString answerOf(const Occurrence& occurrence) const {
        return QString::fromLocal8Bit(
            answers_.value(lookupName(occurrence.section, occurrence.key)));
    }

    // The verdict on a value the emulator read: replaced, outside the listed
    // values, written `count` times, or applied.
    CheckRow valueRow(const Occurrence& occurrence, int count) const {
        const QString key = QString::fromLatin1(occurrence.key);
        // Looked up with constFind and not value(), to tell a key that was not asked from one
        // answered with an empty text.
        const auto asked = answers_.constFind(lookupName(occurrence.section, occurrence.key));
        const QByteArray answer = asked == answers_.constEnd() ? QByteArray() : *asked;
        const LearnedKey* known = learned_.configuration.find(occurrence.section, occurrence.key);
        CheckRow row{key,
                     QString::fromLocal8Bit(occurrence.value),
                     QString::fromLocal8Bit(answer),
                     Verdict::Applied,
                     {}};
        if (known == nullptr) {
            row.verdict = Verdict::UnknownKey;
            row.detail =
                QCoreApplication::translate("kelvarin", "%1: %2 does not read it").arg(key, label_);
        } else if (asked == answers_.constEnd()) {
            // Not asked: the run without a window sets it itself.
            row.emulator = QCoreApplication::translate("kelvarin", "(not asked)");
            // Without an answer nothing can be found replaced, but the file's value can still be
            // held against the list.
            if (outsideListed(occurrence.value, known->possibleValues)) {
                row.verdict = Verdict::OutsideListed;
                row.detail = unlistedText(occurrence.key, occurrence.value, known->possibleValues);
            }
        } else if (!sameValue(occurrence.value, answer, *known)) {
            // Comes before the list and the count, so a value that is both replaced and unlisted
            // is shown as replaced, with the value in force.
            row.verdict = Verdict::Replaced;
            row.detail = QCoreApplication::translate("kelvarin", "%1: the file says %2, %3 uses %4")
                             .arg(key, row.window, label_, row.emulator);
        } else if (known != nullptr && outsideListed(occurrence.value, known->possibleValues)) {
            row.verdict = Verdict::OutsideListed;
            row.detail = unlistedText(occurrence.key, occurrence.value, known->possibleValues);
        } else if (count > 1) {
            writtenTwice(row, key, count);
        }
        return row;
    }

    void writtenTwice(CheckRow& row, const QString& key, int count) const {
        row.verdict = Verdict::WrittenTwice;
        row.detail =
            QCoreApplication::translate("kelvarin", "%1: written %2 times, %3 uses the last")
                .arg(key)
                .arg(count)
                .arg(label_);
    }

    // One meaning in two spellings: "true" and "on" where the key is a flag
    // (its value in force is one) and the emulator takes the word written,
    // as its list says; DOSBox-X's ems lists no "on" and replaces it.
    bool sameValue(QByteArrayView value, QByteArrayView answer, const LearnedKey& known) const {
        // Equal texts settle it for any key; what follows applies to flags alone.
        if (value.compare(answer, Qt::CaseInsensitive) == 0)
            return true;
        const Dialect dialect = learned_.identity.dialect;
        static const QByteArrayList flagWords{"true", "false", "on", "off"};
        // The learned value shows whether the key is a flag: one that stood at "true" is, one that
        // stood at "auto" is not, even if "on" is written for it now.
        const bool flag = flagWords.contains(known.value.toLower());
        const bool taken = known.possibleValues.isEmpty() ||
                           std::any_of(known.possibleValues.begin(), known.possibleValues.end(),
                                       [&value](const QByteArray& listed) {
                                           return listed.compare(value, Qt::CaseInsensitive) == 0;
                                       });
        // With "on" written and "true" answered, a flag whose list is empty or holds "on" has the
        // same value. If its list is just "true, false", `taken` is false and the value counts as
        // replaced.
        return flag && taken && booleanValue(value, dialect) == booleanValue(answer, dialect);
    }

    QString closestKey(const Occurrence& occurrence) const {
        const LearnedKey* closest = nullptr;
        int best = std::numeric_limits<int>::max();
        // Keys of all sections compete, as the line may stand under the wrong header. The strict
        // comparison keeps the first of equally near keys, in the emulator's own order.
        for (const LearnedKey& candidate : learned_.configuration.keys) {
            const int distance = editDistance(occurrence.key, candidate.key.toLower());
            if (distance < best) {
                best = distance;
                closest = &candidate;
            }
        }
        if (closest == nullptr)
            return {};
        const QString key = QString::fromLatin1(closest->key);
        // The section is named only when it differs from the one the key was read under: "sbtyp"
        // in [sblaster] gets plain "sbtype", while a nearest key from elsewhere is followed by its
        // section.
        return closest->section.toLower() == occurrence.section
                   ? key
                   : QCoreApplication::translate("kelvarin", "%1 in [%2]")
                         .arg(key, QString::fromLatin1(closest->section));
    }

    const Learned& learned_;
    const QHash<QByteArray, QByteArray>& answers_;
    QString label_;
    QList<Occurrence> occurrences_;
    QHash<QByteArray, qsizetype> last_;    // by lookupName, over both files
    QHash<QByteArray, int> projectCounts_; // occurrences in the project file
};

// Index 0 gives K1.TXT, a name short enough for DOS. The commands and the reading of the answers
// both take the name from here, so they cannot drift apart.
QString answerFileName(qsizetype index) {
    return QStringLiteral("K%1.TXT").arg(index + 1);
}

} // namespace

QString verdictText(Verdict verdict) {
    switch (verdict) {
    case Verdict::Applied:
        return QStringLiteral("applied");
    case Verdict::Replaced:
        return QStringLiteral("replaced");
    case Verdict::OutsideListed:
        return QCoreApplication::translate("kelvarin", "outside listed values");
    case Verdict::UnknownKey:
        return QCoreApplication::translate("kelvarin", "unknown key");
    case Verdict::OtherSection:
        return QCoreApplication::translate("kelvarin", "read under another section");
    case Verdict::WrittenTwice:
        return QCoreApplication::translate("kelvarin", "written twice");
    case Verdict::NotApplicable:
        return QCoreApplication::translate("kelvarin", "not applicable");
    }
    return {};
}

// Every verdict but Applied counts, a setting the emulator has no equivalent for included.
qsizetype ProjectCheck::problems() const {
    return std::count_if(rows.begin(), rows.end(),
                         [](const CheckRow& row) { return row.verdict != Verdict::Applied; });
}

namespace {

// Where the emulator writes its captures, as given and as it answered.
CheckRow captureRow(const QHash<QByteArray, QByteArray>& answers, Dialect dialect,
                    const QByteArray& projectFile, const QString& captureFolder) {
    const auto [section, key] = captureKey(dialect);
    // A folder the project file names itself goes before `captureFolder`, the same precedence
    // buildLaunchFile gives it.
    const QByteArray given =
        DosboxConf(projectFile).value(section, key).value_or(QFile::encodeName(captureFolder));
    CheckRow row{QString::fromLatin1(key), shownText(given), {}, Verdict::Applied, {}};
    const auto answer = answers.find(lookupName(section, key));
    // No answer means the key was not asked, so there is nothing to compare and the emulator
    // column stays empty.
    if (answer == answers.end()) {
        row.verdict = Verdict::UnknownKey;
        return row;
    }
    row.emulator = QString::fromLatin1(key) + u'=' + shownText(*answer);
    // Compared byte for byte, with letter case, unlike the values in sameValue: it is a path.
    if (*answer != given)
        row.verdict = Verdict::Replaced;
    return row;
}

} // namespace

ProjectCheck checkProject(const QString& program, const QByteArray& projectFile,
                          const QString& captureFolder, const QString& languageFolder) {
    const Learned learned = learnConfiguration(program);
    // The error of the learning step is taken over here, so the early return already carries it.
    ProjectCheck check{learned.identity.label(), {}, learned.error};
    if (!learned.ok())
        return check;
    // Tested before the run, because an emulator that ends at start-up would give no answers and
    // the cause would be harder to tell.
    if (const QString missing = missingLanguageReason(projectFile, languageFolder);
        !missing.isEmpty()) {
        check.error = QCoreApplication::translate("kelvarin", "Not checked: %1").arg(missing);
        return check;
    }
    QByteArrayList sections;
    // Each section once, in the order the emulator lists its keys.
    for (const LearnedKey& key : learned.configuration.keys)
        if (!sections.contains(key.section))
            sections.append(key.section);
    Reading reading(confDialect(learned.identity.dialect, std::move(sections)));
    // The run and the Reading get the text without these lines, while the launch file is built
    // from the project file as it is.
    const QByteArray project = autoexec::withoutSectionLines(projectFile, reading.dialect());
    const LaunchFile launch = buildLaunchFile(projectFile, learned.identity.dialect, std::nullopt,
                                              captureFolder, languageFolder);
    // The same order as the configuration files of the run below. Swapped, last_ would lead to the
    // project's value where the launch file overrides it.
    reading.read(project, true);
    reading.read(launch.bytes, false);

    QByteArrayList asked;
    HeadlessRun run{program, {project, launch.bytes}, {}, {}, learned.identity.dialect};
    for (const Occurrence& occurrence : reading.occurrences()) {
        const QByteArray name = lookupName(occurrence.section, occurrence.key);
        // Passed over are keys asked already, keys the emulator does not know, and keys the run
        // sets itself, whose answer would tell nothing of the files. valueRow shows the last kind
        // as not asked.
        if (asked.contains(name) ||
            learned.configuration.find(occurrence.section, occurrence.key) == nullptr ||
            headlessRunSets(run.dialect, occurrence.section, occurrence.key))
            continue;
        // Named before `asked` grows, so that question, command and file share one index: the
        // first key might give "config -get sblaster irq > K1.TXT".
        run.answerFiles << answerFileName(asked.size());
        run.commands << "config -get " + occurrence.section + ' ' + occurrence.key + " > " +
                            run.answerFiles.last().toLatin1();
        asked << name;
    }
    const HeadlessAnswer answer = runHeadless(run);
    if (!answer.answered()) {
        check.error = answer.failure;
        return check;
    }
    // The run may have ended properly and still left files out. A missing one would read as an
    // empty answer below and pass for a replaced value, so the whole check is given up.
    if (answer.files.size() != asked.size()) {
        check.error = withCause(
            QCoreApplication::translate("kelvarin", "%1 wrote %2 of %3 answers onto its drive %4")
                .arg(check.emulator)
                .arg(answer.files.size())
                .arg(asked.size())
                .arg(QLatin1Char(headlessAnswerDrive)),
            answer.lastErrorLine);
        return check;
    }
    QHash<QByteArray, QByteArray> answers;
    // The position in `asked` leads back to the file name. Trimming takes off the line end that
    // follows the value in the file.
    for (qsizetype i = 0; i < asked.size(); ++i)
        answers.insert(asked[i], answer.files.value(answerFileName(i)).trimmed());

    const EmulatorSettings shown = settingsFromConf(DosboxConf(projectFile));
    const Verdicts verdicts(learned, reading, answers);
    // A setting the emulator reads no key for is named only when it is not
    // at its default (launch.notApplied).
    for (const SettingEntry& setting : settingTable) {
        const CheckRow row = verdicts.settingRow(setting, shown, launch.notApplied);
        // Left out is a setting with no problem and no answer, for which no key of this emulator
        // was read.
        if (row.verdict != Verdict::Applied || !row.emulator.isEmpty())
            check.rows << row;
    }
    if (!captureFolder.isEmpty())
        check.rows << captureRow(answers, learned.identity.dialect, projectFile, captureFolder);
    check.rows << verdicts.keyRows(launch.notApplied);
    return check;
}

QStringList unlistedValues(const Learned& learned, const EmulatorSettings& stored,
                           const EmulatorSettings& shown) {
    QStringList warnings;
    for (const SettingEntry& setting : settingTable) {
        // Only settings whose stored text differs from the shown one are looked at, so a value
        // that was already in the file raises no warning.
        if (storedText(setting, stored) == storedText(setting, shown))
            continue;
        const unsigned bit = settingBit(setting.key);
        for (const EmulatorKeyEntry& entry : emulatorKeyTable) {
            if ((entry.dialects & learned.identity.dialect) == 0 || (entry.settings & bit) == 0)
                continue;
            // Tested in the emulator's spelling, since the learned list is in that spelling too. A
            // setting this emulator cannot encode gives no warning here.
            const std::optional<QByteArray> value = entry.encode(shown, learned.identity.dialect);
            const LearnedKey* known = learned.configuration.find(entry.section, entry.key);
            if (value && known != nullptr && outsideListed(*value, known->possibleValues))
                warnings << unlistedText(entry.key, *value, known->possibleValues);
        }
    }
    // One key can carry several settings; when two of them change, the same warning arises twice.
    warnings.removeDuplicates();
    return warnings;
}

QString checkTableText(const ProjectCheck& check) {
    QList<QStringList> lines{{QStringLiteral("setting"), QStringLiteral("window"),
                              QStringLiteral("emulator"), QStringLiteral("verdict")}};
    for (const CheckRow& row : check.rows) {
        const QString verdict =
            row.detail.isEmpty()
                ? verdictText(row.verdict)
                : verdictText(row.verdict) + QStringLiteral(" (") + row.detail + QLatin1Char(')');
        // Made printable before the widths are measured, so that the padding fits the text that is
        // put out.
        lines << QStringList{printableText(row.setting), printableText(row.window),
                             printableText(row.emulator), printableText(verdict)};
    }
    // Only the first three columns are padded; the verdict ends the line. The heading is measured
    // too, so a column is at least as wide as its title: "emulator" takes 8 characters plus a gap
    // of 2.
    QList<qsizetype> widths(3, 0);
    for (const QStringList& line : lines)
        for (qsizetype column = 0; column < 3; ++column)
            widths[column] = std::max(widths[column], line[column].size());
    QString text;
    for (const QStringList& line : lines) {
        for (qsizetype column = 0; column < 3; ++column)
            text += line[column].leftJustified(widths[column] + 2);
        text += line[3] + QLatin1Char('\n');
    }
    return text + printableText(checkSummaryText(check)) + QLatin1Char('\n');
}

QString checkSummaryText(const ProjectCheck& check) {
    // Counts rows and does not look at check.error.
    const qsizetype problems = check.problems();
    const QString count =
        problems == 0   ? QCoreApplication::translate("kelvarin", "no problems")
        : problems == 1 ? QCoreApplication::translate("kelvarin", "1 problem")
                        : QCoreApplication::translate("kelvarin", "%1 problems").arg(problems);
    return QCoreApplication::translate("kelvarin", "Check with %1: %2").arg(check.emulator, count);
}

} // namespace kelvarin
