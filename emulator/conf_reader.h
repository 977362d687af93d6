#pragma once
// The one reader of a DOSBox configuration file: what each line of it is to
// an emulator. Every part of Kelvarin that asks what a section line, a key or
// an [autoexec] command of such a file is asks this reader.
//
// The rules, measured on DOSBox 0.74-3 (`config -get` and files written by
// [autoexec] commands):
// - lines end at LF only; blanks, tabs, form feeds and CRs at either end of
//   a line are no part of it, so a trailing CR goes and a lone CR inside a
//   line stays inside it;
// - an empty line, and one whose first byte is "#", "%" or NUL, is a comment
//   (DOSBox-X takes "#" and NUL only); so is a line of "[" without any "]";
// - a line whose first byte is "[" and that holds a "]" names a section: the
//   bytes up to the first "]", letter case ignored and blanks kept, so
//   "[ sblaster ]" names no section an emulator knows; a Ctrl-Z or any other
//   byte before the "[" makes it no header at all;
// - after the header of a section the emulator does not know, its lines
//   are filed under the section before it (DOSBox 0.74 and Staging) or read
//   as nothing (DOSBox-X);
// - every other line after an [autoexec] header is a command, up to the
//   next header of another section it knows; a second [autoexec] adds to
//   the first; any other line holding "=" is a key, its name and value
//   without the blanks around them;
// - lines before the first header are read as nothing, and each -conf file
//   starts without a section.
// DOSBox 0.74 reads a UTF-8 byte-order mark as bytes of the first line, so
// that a header there is none; the later emulators are taken to pass over it.
//
// A file read for no emulator in particular (the window's view of a project,
// the autoexec editor) is read by these rules with the sections of every
// emulator Kelvarin knows, passing over a byte-order mark: a project may run
// on any of them.

#include "emulator/emulator_settings.h" // Dialect

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QList>

namespace kelvarin {

inline constexpr QByteArrayView autoexecSectionName{"autoexec"};

// How one emulator reads a configuration file.
struct ConfDialect {
    Dialect dialect = Dosbox074;
    // The sections it knows besides [autoexec], in lower case.
    QByteArrayList sections;
    bool skipsByteOrderMark = false;

    bool knows(QByteArrayView lowerName) const;
};

// A file read for any emulator Kelvarin knows.
const ConfDialect& confDialect();
// The emulator's own sections, as its configuration files list them. An
// emulator that is not recognised is read as DOSBox 0.74.
const ConfDialect& confDialect(Dialect dialect);
// As the emulator reads, with the sections it lists itself (e.g. learned
// from its own configuration file).
ConfDialect confDialect(Dialect dialect, QByteArrayList knownSections);

enum class ConfLineKind {
    Nothing,       // blank, comment, no key, or read by no section
    Header,        // the header of a section the emulator knows, [autoexec] included
    UnknownHeader, // a header whose name the emulator knows no section of
    Key,           // name=value
    Command,       // a line of [autoexec]
};

struct ConfLine {
    ConfLineKind kind = ConfLineKind::Nothing;
    qsizetype begin = 0;      // the line's first byte
    qsizetype contentEnd = 0; // its LF, or the text's end; one CR before the LF left out
    qsizetype end = 0;        // after its LF
    // The text without the blanks and CRs around it.
    qsizetype textBegin = 0;
    qsizetype textEnd = 0;
    // A header's section name, or a key's name, in lower case.
    QByteArray name;
    // The section the emulator files the line under, lower case; empty
    // where it reads the line as nothing.
    QByteArray section;
    // The name of the last header line above the line, known or not.
    QByteArray written;
    // A key's name as written and its value, without the blanks around them.
    qsizetype nameBegin = 0;
    qsizetype nameEnd = 0;
    qsizetype valueBegin = 0;
    qsizetype valueEnd = 0;

    bool inAutoexec() const { return section == autoexecSectionName; }
    bool isAutoexecHeader() const { return kind == ConfLineKind::Header && inAutoexec(); }
    // A line of an [autoexec] section that is not one of its headers.
    bool isAutoexecBody() const { return inAutoexec() && kind != ConfLineKind::Header; }
};

// Every line of `text`, in order; the lines cover the text without a gap.
QList<ConfLine> readConfLines(QByteArrayView text, const ConfDialect& dialect = confDialect());

// The bytes of `line` up to its line end (one CR before the LF left out).
QByteArrayView lineBytes(QByteArrayView text, const ConfLine& line);

// Whether the emulator takes `line`, a single line, for the header of a
// section other than [autoexec] that it knows: a header that ends [autoexec].
bool endsAutoexec(QByteArrayView line, const ConfDialect& dialect = confDialect());

// The lower-case names of every header line of `text`, known or not, in order.
QByteArrayList headerNames(QByteArrayView text, const ConfDialect& dialect = confDialect());

} // namespace kelvarin
