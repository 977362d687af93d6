<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>kelvarin</name>
    <message>
        <source>cannot write the output</source>
        <translation>die Ausgabe kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>not started: there is no display to show DOSBox on (neither DISPLAY nor WAYLAND_DISPLAY is set); set SDL_VIDEODRIVER to start it all the same</source>
        <translation>nicht gestartet: es gibt keine Anzeige, auf der DOSBox erscheinen kann (weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt); SDL_VIDEODRIVER setzen, um es dennoch zu starten</translation>
    </message>
    <message>
        <source>Shows this help and ends.</source>
        <translation>Zeigt diese Hilfe und endet.</translation>
    </message>
    <message>
        <source>Shows the version and ends.</source>
        <translation>Zeigt die Version und endet.</translation>
    </message>
    <message>
        <source>The data folder to use instead of the working directory.</source>
        <translation>Der Datenordner, der statt des Arbeitsverzeichnisses benutzt wird.</translation>
    </message>
    <message>
        <source>the data folder &quot;%1&quot; does not exist</source>
        <translation>der Datenordner &quot;%1&quot; existiert nicht</translation>
    </message>
    <message>
        <source>cannot enter the data folder &quot;%1&quot;</source>
        <translation>in den Datenordner &quot;%1&quot; kann nicht gewechselt werden</translation>
    </message>
    <message>
        <source>a folder stands where the file belongs</source>
        <translation>wo die Datei hingehört, steht ein Ordner</translation>
    </message>
    <message>
        <source>its folder %1 cannot be made</source>
        <translation>ihr Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>Cannot open %1: %2</source>
        <translation>%1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>Cannot save %1: %2</source>
        <translation>%1 kann nicht gespeichert werden: %2</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Meldung</translation>
    </message>
    <message>
        <source>Do you really want to DELETE &quot;%1&quot; ?</source>
        <translation>Wollen Sie &quot;%1&quot; wirklich LÖSCHEN?</translation>
    </message>
    <message>
        <source>The name must not be empty.</source>
        <translation>Der Name darf nicht leer sein.</translation>
    </message>
    <message>
        <source>The name must not be longer than %1 characters.</source>
        <translation>Der Name darf nicht länger als %1 Zeichen sein.</translation>
    </message>
    <message>
        <source>The name must not contain characters that change the direction of the text.</source>
        <translation>Der Name darf keine Zeichen enthalten, die die Richtung des Textes ändern.</translation>
    </message>
    <message>
        <source>an unrecognised emulator (taken as DOSBox 0.74)</source>
        <translation>ein unbekannter Emulator (als DOSBox 0.74 behandelt)</translation>
    </message>
    <message>
        <source>signal %1</source>
        <translation>Signal %1</translation>
    </message>
    <message>
        <source>exit code %1</source>
        <translation>Rückgabewert %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; not found on the search path</source>
        <translation>&quot;%1&quot; im Suchpfad nicht gefunden</translation>
    </message>
    <message>
        <source>&quot;%1&quot; not found</source>
        <translation>&quot;%1&quot; nicht gefunden</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a folder</source>
        <translation>&quot;%1&quot; ist ein Ordner</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not executable</source>
        <translation>&quot;%1&quot; ist nicht ausführbar</translation>
    </message>
    <message>
        <source>Not started: &quot;Dir from DOSBOX&quot; is ticked but no DOSBox executable is chosen</source>
        <translation>Nicht gestartet: &quot;Dir from DOSBOX&quot; ist angekreuzt, aber kein DOSBox-Programm gewählt</translation>
    </message>
    <message>
        <source>target not found: </source>
        <translation>Ziel nicht gefunden: </translation>
    </message>
    <message>
        <source>DOSBox running</source>
        <translation>DOSBox läuft</translation>
    </message>
    <message>
        <source>not started: </source>
        <translation>nicht gestartet: </translation>
    </message>
    <message>
        <source>DOSBox ended</source>
        <translation>DOSBox beendet</translation>
    </message>
    <message>
        <source>DOSBox ended: </source>
        <translation>DOSBox beendet: </translation>
    </message>
    <message>
        <source>  (not applied by %1: %2)</source>
        <translation>  (von %1 nicht übernommen: %2)</translation>
    </message>
    <message>
        <source>  (unsaved settings used)</source>
        <translation>  (ungespeicherte Einstellungen benutzt)</translation>
    </message>
    <message>
        <source>DOSBox&apos;s last messages</source>
        <translation>Die letzten Meldungen von DOSBox</translation>
    </message>
    <message>
        <source>A desktop entry cannot hold the control character U+%1 of &quot;%2&quot;</source>
        <translation>Ein Desktop-Eintrag kann das Steuerzeichen U+%1 von &quot;%2&quot; nicht enthalten</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be opened: %2</source>
        <translation>&quot;%1&quot; kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not deleted: select it in the list first</source>
        <translation>&quot;%1&quot; wird nicht gelöscht: zuerst in der Liste auswählen</translation>
    </message>
    <message>
        <source>Desktop shortcut for &quot;%1&quot; written to %2</source>
        <translation>Desktop-Verknüpfung für &quot;%1&quot; nach %2 geschrieben</translation>
    </message>
    <message>
        <source>Cannot write to %1</source>
        <translation>nach %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>Cannot write to %1: the file name is too long for the file system</source>
        <translation>nach %1 kann nicht geschrieben werden: der Dateiname ist zu lang für das Dateisystem</translation>
    </message>
    <message>
        <source>Cannot open the file %1</source>
        <translation>Datei %1 kann nicht geöffnet werden</translation>
    </message>
    <message>
        <source>Cannot create the file %1</source>
        <translation>Datei %1 kann nicht erstellt werden</translation>
    </message>
    <message>
        <source>Cannot create the file %1: the file name is too long for the file system</source>
        <translation>Datei %1 kann nicht erstellt werden: der Dateiname ist zu lang für das Dateisystem</translation>
    </message>
    <message>
        <source>The index of the list exceeds its maximum (%1)</source>
        <translation>Der Index der Liste überschreitet das Maximum (%1)</translation>
    </message>
    <message>
        <source>The project list is being changed by another program (%1); nothing was changed. Try again.</source>
        <translation>Die Projektliste wird gerade von einem anderen Programm (%1) geändert; nichts wurde geändert. Bitte erneut versuchen.</translation>
    </message>
    <message>
        <source>The name must not contain &quot;\&quot; or &quot;/&quot;.</source>
        <translation>Der Name darf weder &quot;\&quot; noch &quot;/&quot; enthalten.</translation>
    </message>
    <message>
        <source>The name must not contain &quot;:&quot;.</source>
        <translation>Der Name darf kein &quot;:&quot; enthalten.</translation>
    </message>
    <message>
        <source>The name must not contain &quot;]&quot;.</source>
        <translation>Der Name darf kein &quot;]&quot; enthalten.</translation>
    </message>
    <message>
        <source>The name must not start or end with a blank.</source>
        <translation>Der Name darf nicht mit einem Leerzeichen beginnen oder enden.</translation>
    </message>
    <message>
        <source>The name must not contain control characters.</source>
        <translation>Der Name darf keine Steuerzeichen enthalten.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; names the project index&apos;s own section; choose another name.</source>
        <translation>&quot;%1&quot; benennt den eigenen Abschnitt des Projektverzeichnisses; bitte einen anderen Namen wählen.</translation>
    </message>
    <message>
        <source>Its line in the list holds a NUL byte.</source>
        <translation>Seine Zeile in der Liste enthält ein NUL-Byte.</translation>
    </message>
    <message>
        <source>Its bytes are no text in the file-name encoding of this system.</source>
        <translation>Seine Bytes sind kein Text in der Dateinamen-Kodierung dieses Systems.</translation>
    </message>
    <message>
        <source>Nothing was renamed: another configuration file, %1, is spelled as the new name.</source>
        <translation>Nichts wurde umbenannt: eine andere Konfigurationsdatei, %1, wird wie der neue Name geschrieben.</translation>
    </message>
    <message>
        <source>A project named &quot;%1&quot; is listed already (letter case does not count).</source>
        <translation>Ein Projekt namens &quot;%1&quot; steht schon in der Liste (Groß- und Kleinschreibung zählen nicht).</translation>
    </message>
    <message>
        <source>Nothing was saved: the value of &quot;%1&quot; in [%2] of %3 cannot be stored, it contains a line break.</source>
        <translation>Nichts wurde gespeichert: der Wert von &quot;%1&quot; in [%2] von %3 kann nicht gespeichert werden, er enthält einen Zeilenumbruch.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has unsaved changes.</source>
        <translation>&quot;%1&quot; hat ungespeicherte Änderungen.</translation>
    </message>
    <message>
        <source>Save them before going on?</source>
        <translation>Vor dem Fortfahren speichern?</translation>
    </message>
    <message>
        <source>Nothing was renamed: %1 holds a project named &quot;%2&quot; that the list does not name.</source>
        <translation>Nichts wurde umbenannt: %1 enthält ein Projekt namens &quot;%2&quot;, das die Liste nicht nennt.</translation>
    </message>
    <message>
        <source>Tandy without its DAC, which would shut the Sound Blaster down</source>
        <translation>Tandy ohne seinen DAC, der den Sound Blaster abschalten würde</translation>
    </message>
    <message>
        <source>the Sound Blaster&apos;s high DMA on %1 (Tandy stops DMA 4-7)</source>
        <translation>der hohe DMA des Sound Blasters auf %1 (Tandy hält DMA 4-7 an)</translation>
    </message>
    <message>
        <source>no Sound Blaster: Tandy stops its DMA channel</source>
        <translation>kein Sound Blaster: Tandy hält seinen DMA-Kanal an</translation>
    </message>
    <message>
        <source>CMS makes the Sound Blaster an SB 2.0 with OPL2 FM and no high DMA</source>
        <translation>CMS macht den Sound Blaster zu einem SB 2.0 mit OPL2-FM und ohne hohen DMA</translation>
    </message>
    <message>
        <source>memsize %1 MB, above the %2 MB Staging advises</source>
        <translation>memsize %1 MB, über den %2 MB, die Staging empfiehlt</translation>
    </message>
    <message>
        <source>  (%1 runs: %2)</source>
        <translation>  (%1 läuft mit: %2)</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>nichts</translation>
    </message>
    <message>
        <source>%1 [%2]: the original gets %3, the project %4</source>
        <translation>%1 [%2]: das Original erhält %3, das Projekt %4</translation>
    </message>
    <message>
        <source>drive %1: the original has %2, the project %3</source>
        <translation>Laufwerk %1: das Original hat %2, das Projekt %3</translation>
    </message>
    <message>
        <source>drive %1: the original and the project show other files</source>
        <translation>Laufwerk %1: Original und Projekt zeigen andere Dateien</translation>
    </message>
    <message>
        <source>program: the original runs %1, the project %2</source>
        <translation>Programm: das Original startet %1, das Projekt %2</translation>
    </message>
    <message>
        <source>%1 gave no answer</source>
        <translation>%1 gab keine Antwort</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>wartet</translation>
    </message>
    <message>
        <source>Verifying with the emulator: it runs each configuration file and its project once, headless.</source>
        <translation>Prüfung mit dem Emulator: er läuft unsichtbar einmal mit jeder Konfigurationsdatei und einmal mit ihrem Projekt.</translation>
    </message>
    <message>
        <source>not verified: %1</source>
        <translation>nicht geprüft: %1</translation>
    </message>
    <message>
        <source>the emulator applies the same to both</source>
        <translation>der Emulator wendet bei beiden dasselbe an</translation>
    </message>
    <message>
        <source>differs from the original:
%1</source>
        <translation>weicht vom Original ab:
%1</translation>
    </message>
    <message>
        <source>not verified: cancelled</source>
        <translation>nicht geprüft: abgebrochen</translation>
    </message>
    <message>
        <source>Verification cancelled; nothing was written.</source>
        <translation>Prüfung abgebrochen; nichts wurde geschrieben.</translation>
    </message>
    <message>
        <source>Verified. Import creates the ticked ones as new projects.</source>
        <translation>Geprüft. Importieren erstellt die angehakten als neue Projekte.</translation>
    </message>
    <message>
        <source>With --import: creates the projects of configuration files without first running DOSBox headless on the original and on the project to compare what it applies.</source>
        <translation>Mit --import: erstellt die Projekte aus Konfigurationsdateien, ohne DOSBox zuvor unsichtbar mit dem Original und mit dem Projekt laufen zu lassen und zu vergleichen, was es anwendet.</translation>
    </message>
    <message>
        <source>%1: not verified: %2</source>
        <translation>%1: nicht geprüft: %2</translation>
    </message>
    <message>
        <source>Nothing was restored: the DOSBox of &quot;%1&quot; is running</source>
        <translation>Nichts wurde wiederhergestellt: die DOSBox von „%1“ läuft</translation>
    </message>
    <message>
        <source>Nothing to restore: the files are as they were after record %1</source>
        <translation>Nichts wiederherzustellen: die Dateien sind so, wie sie nach Aufzeichnung %1 waren</translation>
    </message>
    <message>
        <source>Restored to record %1: %2 file(s); record %3 undoes it</source>
        <translation>Auf Aufzeichnung %1 zurückgesetzt: %2 Datei(en); Aufzeichnung %3 macht es rückgängig</translation>
    </message>
    <message>
        <source>%1 in %2</source>
        <translation>%1 in %2</translation>
    </message>
    <message>
        <source>1 file changed in %1</source>
        <translation>1 Datei in %1 geändert</translation>
    </message>
    <message>
        <source>%1 files changed in %2</source>
        <translation>%1 Dateien in %2 geändert</translation>
    </message>
    <message>
        <source>unknown: Kelvarin ended first</source>
        <translation>unbekannt: Kelvarin endete zuerst</translation>
    </message>
    <message>
        <source>Nothing was renamed: the DOSBox of &quot;%1&quot; is running</source>
        <translation>Nichts wurde umbenannt: die DOSBox von „%1“ läuft</translation>
    </message>
    <message>
        <source>Record 0: the files as the first Start found them, kept after it on %1</source>
        <translation>Aufzeichnung 0: die Dateien, wie der erste Start sie vorfand, danach am %1 aufbewahrt</translation>
    </message>
    <message>
        <source>Record %1: %2, the files a restore to record %3 replaced, as they were</source>
        <translation>Aufzeichnung %1: %2, die Dateien, die eine Wiederherstellung auf Aufzeichnung %3 ersetzte, wie sie waren</translation>
    </message>
    <message>
        <source>Record %1: %2, restored to record %3</source>
        <translation>Aufzeichnung %1: %2, auf Aufzeichnung %3 zurückgesetzt</translation>
    </message>
    <message>
        <source>Session %1: %2 to %3, %4, %5</source>
        <translation>Sitzung %1: %2 bis %3, %4, %5</translation>
    </message>
    <message>
        <source>  created %1, %2 bytes</source>
        <translation>  erstellt %1, %2 Bytes</translation>
    </message>
    <message>
        <source>  deleted %1, %2 bytes</source>
        <translation>  gelöscht %1, %2 Bytes</translation>
    </message>
    <message>
        <source>  changed %1, %2 -&gt; %3 bytes</source>
        <translation>  geändert %1, %2 -&gt; %3 Bytes</translation>
    </message>
    <message>
        <source>  version kept</source>
        <translation>  Version aufbewahrt</translation>
    </message>
    <message>
        <source>  version dropped: only the record is kept</source>
        <translation>  Version verworfen: nur die Aufzeichnung bleibt</translation>
    </message>
    <message>
        <source>  files kept: %1</source>
        <translation>  aufbewahrte Dateien: %1</translation>
    </message>
    <message>
        <source>Nothing was restored: the version of record %1 is not kept</source>
        <translation>Nichts wurde wiederhergestellt: die Version von Aufzeichnung %1 ist nicht aufbewahrt</translation>
    </message>
    <message>
        <source>%1 %2 is not a regular file: not kept</source>
        <translation>%1 %2 ist keine gewöhnliche Datei: nicht aufbewahrt</translation>
    </message>
    <message>
        <source>%1 was not read whole</source>
        <translation>%1 wurde nicht ganz gelesen</translation>
    </message>
    <message>
        <source>the first state was dropped: versions are limited to %1 MB</source>
        <translation>der erste Stand wurde verworfen: Versionen sind auf %1 MB begrenzt</translation>
    </message>
    <message>
        <source>the version of record %1 was dropped: versions are limited to %2 MB</source>
        <translation>die Version von Aufzeichnung %1 wurde verworfen: Versionen sind auf %2 MB begrenzt</translation>
    </message>
    <message>
        <source>%1 %2: its content then was not kept</source>
        <translation>%1 %2: sein damaliger Inhalt wurde nicht aufbewahrt</translation>
    </message>
    <message>
        <source>Nothing was restored: %1 cannot be kept</source>
        <translation>Nichts wurde wiederhergestellt: %1 kann nicht aufbewahrt werden</translation>
    </message>
    <message>
        <source>the emulator would apply to the project other than to the original: %1</source>
        <translation>der Emulator würde beim Projekt anderes anwenden als beim Original: %1</translation>
    </message>
    <message>
        <source>New project &quot;%1&quot;: Save creates it</source>
        <translation>Neues Projekt &quot;%1&quot;: Speichern legt es an</translation>
    </message>
    <message>
        <source>Saved &quot;%1&quot;</source>
        <translation>&quot;%1&quot; gespeichert</translation>
    </message>
    <message>
        <source>&quot;%1&quot; not created; back to &quot;%2&quot;</source>
        <translation>&quot;%1&quot; nicht angelegt; zurück zu &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Deleted &quot;%1&quot;</source>
        <translation>&quot;%1&quot; gelöscht</translation>
    </message>
    <message>
        <source>Renamed &quot;%1&quot; to &quot;%2&quot;</source>
        <translation>&quot;%1&quot; in &quot;%2&quot; umbenannt</translation>
    </message>
    <message>
        <source>Copied &quot;%1&quot; to &quot;%2&quot;</source>
        <translation>&quot;%1&quot; nach &quot;%2&quot; kopiert</translation>
    </message>
    <message>
        <source>%1. The change was not finished; it is finished by the next change once the file can be written.</source>
        <translation>%1. Die Änderung wurde nicht abgeschlossen; die nächste Änderung schließt sie ab, sobald die Datei geschrieben werden kann.</translation>
    </message>
    <message>
        <source>already imported as &quot;%1&quot;</source>
        <translation>schon importiert als &quot;%1&quot;</translation>
    </message>
    <message>
        <source>With --import: imports a path again that an earlier import made a listed project of.</source>
        <translation>Mit --import: importiert einen Pfad erneut, aus dem ein früherer Import schon ein Projekt der Liste gemacht hat.</translation>
    </message>
    <message>
        <source>With --import: unpacks each archive into a new folder in &lt;folder&gt; instead of the data folder&apos;s games folder.</source>
        <translation>Mit --import: entpackt jedes Archiv in einen neuen Ordner in &lt;folder&gt; statt in den Spiele-Ordner des Datenordners.</translation>
    </message>
    <message>
        <source>--no-verify, --again and --unpack-to are given with --import only</source>
        <translation>--no-verify, --again und --unpack-to gibt es nur mit --import</translation>
    </message>
    <message>
        <source>already imported as &quot;%1&quot; (--again imports it again)</source>
        <translation>schon importiert als &quot;%1&quot; (--again importiert erneut)</translation>
    </message>
    <message>
        <source>%1 could not be restored</source>
        <translation>%1 konnte nicht wiederhergestellt werden</translation>
    </message>
    <message>
        <source>Sessions of %1</source>
        <translation>Sitzungen von %1</translation>
    </message>
    <message>
        <source>Restore...</source>
        <translation>Wiederherstellen...</translation>
    </message>
    <message>
        <source>Brings back the project&apos;s files as they were after the highlighted record (only the ticked ones when any is ticked); the files it replaces are kept first, as a record that undoes it</source>
        <translation>Stellt die Dateien des Projekts so wieder her, wie sie nach der markierten Aufzeichnung waren (nur die angehakten, wenn welche angehakt sind); die ersetzten Dateien werden zuvor als Aufzeichnung aufbewahrt, die es rückgängig macht</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>it holds only emulator sections Kelvarin does not read: %1</source>
        <translation>sie enthält nur Abschnitte eines Emulators, die Kelvarin nicht liest: %1</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 und %2 weitere</translation>
    </message>
    <message>
        <source>%1: these paths do not resolve: %2</source>
        <translation>%1: diese Pfade gibt es nicht: %2</translation>
    </message>
    <message>
        <source>Kelvarin closes when DOSBox ends.</source>
        <translation>Kelvarin schließt sich, wenn DOSBox endet.</translation>
    </message>
    <message>
        <source>Keep Kelvarin open</source>
        <translation>Kelvarin offen lassen</translation>
    </message>
    <message>
        <source>Kelvarin stays open when DOSBox ends</source>
        <translation>Kelvarin bleibt offen, wenn DOSBox endet</translation>
    </message>
    <message>
        <source>DOSBox is still running. Kelvarin closes when it ends.</source>
        <translation>DOSBox läuft noch. Kelvarin schließt sich, wenn es endet.</translation>
    </message>
    <message>
        <source>Close when DOSBox ends</source>
        <translation>Schließen, wenn DOSBox endet</translation>
    </message>
    <message>
        <source>DOSBox is not installed, or the chosen DOSBox is gone. Install the package &quot;dosbox&quot; (Debian, Ubuntu), or DOSBox Staging or DOSBox-X, or choose the DOSBox program to run.</source>
        <translation>DOSBox ist nicht installiert, oder das gewählte DOSBox ist nicht mehr da. Installieren Sie das Paket &quot;dosbox&quot; (Debian, Ubuntu) oder DOSBox Staging oder DOSBox-X, oder wählen Sie das DOSBox-Programm, das gestartet werden soll.</translation>
    </message>
    <message>
        <source>Choose DOSBox...</source>
        <translation>DOSBox wählen...</translation>
    </message>
    <message>
        <source>Kelvarin closes when DOSBox ends; Close again to keep it open</source>
        <translation>Kelvarin schließt sich, wenn DOSBox endet; erneut Schließen lässt es offen</translation>
    </message>
    <message>
        <source>DOSBox already runs &quot;%1&quot;; another copy would write the same files.</source>
        <translation>DOSBox führt &quot;%1&quot; schon aus; eine weitere Kopie würde dieselben Dateien schreiben.</translation>
    </message>
    <message>
        <source>Start another copy</source>
        <translation>Weitere Kopie starten</translation>
    </message>
    <message>
        <source>Prints the names of the data folder&apos;s projects, one per line; with a filter text after it, those whose name contains it (letter case ignored).</source>
        <translation>Gibt die Namen der Projekte des Datenordners aus, einen je Zeile; mit einem Suchtext dahinter die, deren Name ihn enthält (Groß- und Kleinschreibung zählen nicht).</translation>
    </message>
    <message>
        <source>Prints the default emulator and the emulators added to the data folder, one per line, each with what it is.</source>
        <translation>Gibt den Standard-Emulator und die dem Datenordner hinzugefügten Emulatoren aus, einen je Zeile, jeden mit dem, was er ist.</translation>
    </message>
    <message>
        <source>Starts the project &lt;name&gt; in DOSBox as the Start button would, without opening the window, and waits until DOSBox has ended.</source>
        <translation>Startet das Projekt &lt;name&gt; in DOSBox wie der Start-Knopf, ohne das Fenster zu öffnen, und wartet, bis DOSBox beendet ist.</translation>
    </message>
    <message>
        <source>Asks the DOSBox that Start would run what it makes of the saved project &lt;name&gt; and prints, setting by setting, what the window shows, what DOSBox uses and the verdict. Exit code 3 when any setting is not applied as shown.</source>
        <translation>Fragt das DOSBox, das Start ausführen würde, was es aus dem gespeicherten Projekt &lt;name&gt; macht, und gibt Einstellung für Einstellung aus, was das Fenster zeigt, was DOSBox benutzt und das Urteil. Rückgabewert 3, wenn eine Einstellung nicht wie gezeigt übernommen wird.</translation>
    </message>
    <message>
        <source>Prints the record of every session of the project &lt;name&gt;: when it ran, in which emulator, how it ended, and each file it created, changed or deleted, with sizes.</source>
        <translation>Gibt die Aufzeichnung jeder Sitzung des Projekts &lt;name&gt; aus: wann es lief, in welchem Emulator, wie es endete, und jede Datei, die es anlegte, änderte oder löschte, mit Größen.</translation>
    </message>
    <message>
        <source>Makes a new project of each path given after the options: a game folder, a DOSBox configuration file, a shop bundle, a .zip archive (unpacked into the data folder&apos;s games folder), or a folder of such games. Prints the projects made; a path that cannot be imported is skipped with the reason (exit code 3).</source>
        <translation>Macht aus jedem nach den Optionen angegebenen Pfad ein neues Projekt: einem Spielordner, einer DOSBox-Konfigurationsdatei, einem Shop-Paket, einem .zip-Archiv (in den Spieleordner des Datenordners entpackt) oder einem Ordner solcher Spiele. Gibt die angelegten Projekte aus; ein Pfad, der nicht importiert werden kann, wird mit dem Grund übersprungen (Rückgabewert 3).</translation>
    </message>
    <message>
        <source>With --import: makes the drives that an archive&apos;s configuration files place outside the folder it unpacks into; without it they are left out (exit code 3).</source>
        <translation>Mit --import: legt die Laufwerke an, die die Konfigurationsdateien eines Archivs außerhalb des Ordners einrichten, in den es entpackt wird; ohne diese Option werden sie weggelassen (Rückgabewert 3).</translation>
    </message>
    <message>
        <source>Kelvarin keeps DOS programs as projects and starts them in DOSBox.
Without options it opens its window on the data folder, which is the working directory unless --data-dir names another.</source>
        <translation>Kelvarin verwaltet DOS-Programme als Projekte und startet sie in DOSBox.
Ohne Optionen öffnet es sein Fenster auf dem Datenordner; das ist das Arbeitsverzeichnis, wenn --data-dir keinen anderen nennt.</translation>
    </message>
    <message>
        <source>With --import: what to import; with --list: the text the names contain.</source>
        <translation>Mit --import: was importiert wird; mit --list: der Text, den die Namen enthalten.</translation>
    </message>
    <message>
        <source>Saved; %1 lists other values: %2</source>
        <translation>Gespeichert; %1 nennt andere Werte: %2</translation>
    </message>
    <message>
        <source>Not checked: &quot;Dir from DOSBOX&quot; is ticked but no DOSBox executable is chosen</source>
        <translation>Nicht geprüft: &quot;Dir from DOSBOX&quot; ist angekreuzt, aber kein DOSBox-Programm gewählt</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be changed: %2</source>
        <translation>&quot;%1&quot; kann nicht geändert werden: %2</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no longer listed: another window changed the list.</source>
        <translation>&quot;%1&quot; steht nicht mehr in der Liste: ein anderes Fenster hat die Liste geändert.</translation>
    </message>
    <message>
        <source>Desktop shortcut for &quot;%1&quot; is now %2</source>
        <translation>Die Desktop-Verknüpfung für &quot;%1&quot; ist jetzt %2</translation>
    </message>
    <message>
        <source>The desktop shortcut %1 still starts &quot;%2&quot;, which is gone: %3</source>
        <translation>Die Desktop-Verknüpfung %1 startet noch &quot;%2&quot;, das es nicht mehr gibt: %3</translation>
    </message>
    <message>
        <source>The default emulator</source>
        <translation>Der Standard-Emulator</translation>
    </message>
    <message>
        <source>%1 applies every setting of &quot;%2&quot;</source>
        <translation>%1 übernimmt jede Einstellung von &quot;%2&quot;</translation>
    </message>
    <message>
        <source>%1 will not apply: %2</source>
        <translation>%1 wird nicht übernehmen: %2</translation>
    </message>
    <message>
        <source>%1 setting(s) of &quot;%2&quot; saved</source>
        <translation>%1 Einstellung(en) von &quot;%2&quot; gespeichert</translation>
    </message>
    <message>
        <source>Imported: %1</source>
        <translation>Importiert: %1</translation>
    </message>
    <message>
        <source>Imported %1 projects: %2, ...</source>
        <translation>%1 Projekte importiert: %2, ...</translation>
    </message>
    <message>
        <source>The capture folder is %1</source>
        <translation>Der Aufnahmeordner ist %1</translation>
    </message>
    <message>
        <source>The name is too long for the file system: its configuration file&apos;s name would take %1 bytes, at most %2 fit.</source>
        <translation>Der Name ist zu lang für das Dateisystem: der Name seiner Konfigurationsdatei bräuchte %1 Bytes, höchstens %2 passen.</translation>
    </message>
    <message>
        <source>Path of your game directory/file (missing)</source>
        <translation>Pfad Ihres Spielordners bzw. Ihrer Spieldatei (fehlt)</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Handbuch</translation>
    </message>
    <message>
        <source>Readme</source>
        <translation>Liesmich</translation>
    </message>
    <message>
        <source>Map</source>
        <translation>Karte</translation>
    </message>
    <message>
        <source>Code wheel</source>
        <translation>Codescheibe</translation>
    </message>
    <message>
        <source>Reference card</source>
        <translation>Referenzkarte</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Picture</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Document</source>
        <translation>Dokument</translation>
    </message>
    <message>
        <source>Nothing was changed: %1 is not a regular file</source>
        <translation>Nichts wurde geändert: %1 ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>under a minute</source>
        <translation>unter einer Minute</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 Min.</translation>
    </message>
    <message>
        <source>%1 h %2 min</source>
        <translation>%1 Std. %2 Min.</translation>
    </message>
    <message>
        <source>With --list: prints below each project&apos;s name its drives, one per line, paths as stored, then whether it is a favourite, its tags, its play time, when it was last played and its sessions.</source>
        <translation>Mit --list: gibt unter jedem Projektnamen seine Laufwerke aus, eines je Zeile, die Pfade wie gespeichert, dann ob es ein Favorit ist, seine Schlagwörter, seine Spielzeit, wann es zuletzt gespielt wurde und seine Sitzungen.</translation>
    </message>
    <message>
        <source>With --list: only the projects marked favourite.</source>
        <translation>Mit --list: nur die als Favorit markierten Projekte.</translation>
    </message>
    <message>
        <source>With --list: only the projects that hold the tag &lt;tag&gt; (letter case ignored).</source>
        <translation>Mit --list: nur die Projekte mit dem Schlagwort &lt;tag&gt; (Groß- und Kleinschreibung zählen nicht).</translation>
    </message>
    <message>
        <source>  favourite</source>
        <translation>  Favorit</translation>
    </message>
    <message>
        <source>  tags: %1</source>
        <translation>  Schlagwörter: %1</translation>
    </message>
    <message>
        <source>  play time: %1</source>
        <translation>  Spielzeit: %1</translation>
    </message>
    <message>
        <source>  last played: %1</source>
        <translation>  zuletzt gespielt: %1</translation>
    </message>
    <message>
        <source>  sessions: %1</source>
        <translation>  Sitzungen: %1</translation>
    </message>
    <message>
        <source>Nothing was changed: &quot;%1&quot; cannot be stored for &quot;%2&quot; (a line break, a NUL byte, blanks only, or more than %3 characters)</source>
        <translation>Nichts wurde geändert: „%1“ kann für „%2“ nicht gespeichert werden (ein Zeilenumbruch, ein NUL-Byte, nur Leerzeichen oder mehr als %3 Zeichen)</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Emulator</source>
        <translation>Emulator</translation>
    </message>
    <message>
        <source>Last played</source>
        <translation>Zuletzt gespielt</translation>
    </message>
    <message>
        <source>Play time</source>
        <translation>Spielzeit</translation>
    </message>
    <message>
        <source>Sessions</source>
        <translation>Sitzungen</translation>
    </message>
    <message>
        <source>Favourite</source>
        <translation>Favorit</translation>
    </message>
    <message>
        <source>Tags</source>
        <translation>Schlagwörter</translation>
    </message>
    <message>
        <source>default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>All games</source>
        <translation>Alle Spiele</translation>
    </message>
    <message>
        <source>Favourites</source>
        <translation>Favoriten</translation>
    </message>
    <message>
        <source>Recently played</source>
        <translation>Kürzlich gespielt</translation>
    </message>
    <message>
        <source>Never played</source>
        <translation>Nie gespielt</translation>
    </message>
    <message>
        <source>With problems</source>
        <translation>Mit Problemen</translation>
    </message>
    <message>
        <source>Missing files</source>
        <translation>Fehlende Dateien</translation>
    </message>
    <message>
        <source>Kelvarin library</source>
        <translation>Kelvarin-Bibliothek</translation>
    </message>
    <message>
        <source>Find by name or tag</source>
        <translation>Nach Name oder Schlagwort suchen</translation>
    </message>
    <message>
        <source>Pictures</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>Rows</source>
        <translation>Zeilen</translation>
    </message>
    <message>
        <source>Show pictures</source>
        <translation>Bilder zeigen</translation>
    </message>
    <message>
        <source>%1 of %2 games</source>
        <translation>%1 von %2 Spielen</translation>
    </message>
    <message>
        <source>The emulator does not read this key; it stays in the file.</source>
        <translation>Der Emulator liest diesen Schlüssel nicht; er bleibt in der Datei.</translation>
    </message>
    <message>
        <source>A setting of the main window, kept in this file; the emulator has no key for it.</source>
        <translation>Eine Einstellung des Hauptfensters, in dieser Datei gehalten; der Emulator hat keinen Schlüssel dafür.</translation>
    </message>
    <message>
        <source>A setting of the main window, kept in this file; Start gives the emulator %1.</source>
        <translation>Eine Einstellung des Hauptfensters, in dieser Datei gehalten; Start gibt dem Emulator %1.</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not one of %3; the emulator may use its default</source>
        <translation>%1: &quot;%2&quot; ist keiner von %3; der Emulator nimmt vielleicht seinen Standardwert</translation>
    </message>
    <message>
        <source>(unknown)</source>
        <translation>(unbekannt)</translation>
    </message>
    <message>
        <source>a drive letter must be one of A to Z</source>
        <translation>ein Laufwerksbuchstabe muss einer von A bis Z sein</translation>
    </message>
    <message>
        <source>the path &quot;%1&quot; holds %2</source>
        <translation>der Pfad &quot;%1&quot; enthält %2</translation>
    </message>
    <message>
        <source>the label or geometry of drive %1: holds %2</source>
        <translation>die Bezeichnung oder Geometrie von Laufwerk %1: enthält %2</translation>
    </message>
    <message>
        <source>The drives were not saved: </source>
        <translation>Die Laufwerke wurden nicht gespeichert: </translation>
    </message>
    <message>
        <source>a line break (a line feed)</source>
        <translation>einen Zeilenumbruch (einen Zeilenvorschub)</translation>
    </message>
    <message>
        <source>a NUL byte</source>
        <translation>ein NUL-Byte</translation>
    </message>
    <message>
        <source>Nothing was imported: the target or the emulator of &quot;%1&quot; contains a line break.</source>
        <translation>Nichts wurde importiert: das Ziel oder der Emulator von &quot;%1&quot; enthält einen Zeilenumbruch.</translation>
    </message>
    <message>
        <source>Nothing was imported: the drives of &quot;%1&quot; cannot be stored: %2.</source>
        <translation>Nichts wurde importiert: die Laufwerke von &quot;%1&quot; können nicht gespeichert werden: %2.</translation>
    </message>
    <message>
        <source>Nothing was imported: a command of &quot;%1&quot; contains a line break.</source>
        <translation>Nichts wurde importiert: ein Befehl von &quot;%1&quot; enthält einen Zeilenumbruch.</translation>
    </message>
    <message>
        <source>its target &quot;%1&quot; holds %2</source>
        <translation>sein Ziel &quot;%1&quot; enthält %2</translation>
    </message>
    <message>
        <source>its emulator &quot;%1&quot; holds %2</source>
        <translation>sein Emulator &quot;%1&quot; enthält %2</translation>
    </message>
    <message>
        <source>its drives cannot be stored: %1</source>
        <translation>seine Laufwerke können nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>could not read the configuration of &quot;%1&quot;</source>
        <translation>die Konfiguration von &quot;%1&quot; konnte nicht gelesen werden</translation>
    </message>
    <message>
        <source>its answer is no configuration file</source>
        <translation>seine Antwort ist keine Konfigurationsdatei</translation>
    </message>
    <message>
        <source>it wrote no configuration file</source>
        <translation>es schrieb keine Konfigurationsdatei</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; holds a quote together with a blank or one of &lt; &gt; |, which DOSBox cannot read in a command</source>
        <translation>%1 &quot;%2&quot; enthält ein Anführungszeichen zusammen mit einem Leerzeichen oder einem von &lt; &gt; |, was DOSBox in einem Befehl nicht lesen kann</translation>
    </message>
    <message>
        <source>the geometry of %1 must be bytes,sectors,heads,cylinders</source>
        <translation>die Geometrie von %1 muss Bytes,Sektoren,Köpfe,Zylinder sein</translation>
    </message>
    <message>
        <source>a floppy image boots from A: only</source>
        <translation>ein Diskettenabbild startet nur von A:</translation>
    </message>
    <message>
        <source>%1 holds several floppy images: they swap only when they boot</source>
        <translation>%1 enthält mehrere Diskettenabbilder: sie wechseln nur, wenn sie starten</translation>
    </message>
    <message>
        <source>%1 can hold one hard-disk image</source>
        <translation>%1 kann ein Festplattenabbild enthalten</translation>
    </message>
    <message>
        <source>a hard-disk image boots from C: only</source>
        <translation>ein Festplattenabbild startet nur von C:</translation>
    </message>
    <message>
        <source>%1 is an image: only a folder drive takes a label</source>
        <translation>%1 ist ein Abbild: nur ein Ordnerlaufwerk nimmt eine Bezeichnung</translation>
    </message>
    <message>
        <source>%1 has no path</source>
        <translation>%1 hat keinen Pfad</translation>
    </message>
    <message>
        <source>%1 is a CD-ROM drive: its letter must follow the CD-ROM drives before it (%2: to %3:)</source>
        <translation>%1 ist ein CD-ROM-Laufwerk: sein Buchstabe muss den CD-ROM-Laufwerken davor folgen (%2: bis %3:)</translation>
    </message>
    <message>
        <source>%1 holds %2, which another drive holds already: DOSBox-X refuses it</source>
        <translation>%1 enthält %2, das schon ein anderes Laufwerk enthält: DOSBox-X lehnt es ab</translation>
    </message>
    <message>
        <source>%1 is given twice</source>
        <translation>%1 ist zweimal angegeben</translation>
    </message>
    <message>
        <source>only one drive can boot</source>
        <translation>nur ein Laufwerk kann starten</translation>
    </message>
    <message>
        <source>%1 not found: %2</source>
        <translation>%1 nicht gefunden: %2</translation>
    </message>
    <message>
        <source>C: is a drive of the project, and the target %1 is on none of its folder drives</source>
        <translation>C: ist ein Laufwerk des Projekts, und das Ziel %1 liegt auf keinem seiner Ordnerlaufwerke</translation>
    </message>
    <message>
        <source>the target %1 has a name longer than DOS names (8.3)</source>
        <translation>das Ziel %1 hat einen Namen, der länger ist als DOS-Namen (8.3)</translation>
    </message>
    <message>
        <source>the project boots from a disk image, and nothing runs after the boot: it can have no [autoexec] lines, commands or target</source>
        <translation>das Projekt startet von einem Datenträgerabbild, und nach dem Start läuft nichts: es kann keine [autoexec]-Zeilen, Befehle oder Ziel haben</translation>
    </message>
    <message>
        <source>not a file</source>
        <translation>keine Datei</translation>
    </message>
    <message>
        <source>unknown, treated as DOSBox 0.74</source>
        <translation>unbekannt, als DOSBox 0.74 behandelt</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ended by signal %2</source>
        <translation>&quot;%1&quot; durch Signal %2 beendet</translation>
    </message>
    <message>
        <source>cannot write the files of a run into %1</source>
        <translation>die Dateien eines Laufs können nicht nach %1 geschrieben werden</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: no answer within %2 s</source>
        <translation>&quot;%1&quot;: keine Antwort innerhalb von %2 s</translation>
    </message>
    <message>
        <source>the value of &quot;%1&quot; contains a line break</source>
        <translation>der Wert von &quot;%1&quot; enthält einen Zeilenumbruch</translation>
    </message>
    <message>
        <source>the value of &quot;%1&quot; is longer than %2 characters</source>
        <translation>der Wert von &quot;%1&quot; ist länger als %2 Zeichen</translation>
    </message>
    <message>
        <source>%1: %2 is not one of %3</source>
        <translation>%1: %2 ist keiner von %3</translation>
    </message>
    <message>
        <source>%1 has no equivalent</source>
        <translation>%1 hat keine Entsprechung</translation>
    </message>
    <message>
        <source>%1 cannot take it as shown</source>
        <translation>%1 kann es nicht wie gezeigt übernehmen</translation>
    </message>
    <message>
        <source>[%1] is no section of %2, its keys are ignored</source>
        <translation>[%1] ist kein Abschnitt von %2, seine Schlüssel werden übergangen</translation>
    </message>
    <message>
        <source>%1: did you mean %2?</source>
        <translation>%1: meinten Sie %2?</translation>
    </message>
    <message>
        <source>%1: written under [%2], %3 reads it under [%4]</source>
        <translation>%1: unter [%2] geschrieben, %3 liest es unter [%4]</translation>
    </message>
    <message>
        <source>%1: %2 does not read it</source>
        <translation>%1: %2 liest es nicht</translation>
    </message>
    <message>
        <source>(not asked)</source>
        <translation>(nicht gefragt)</translation>
    </message>
    <message>
        <source>%1: the file says %2, %3 uses %4</source>
        <translation>%1: die Datei sagt %2, %3 benutzt %4</translation>
    </message>
    <message>
        <source>%1: written %2 times, %3 uses the last</source>
        <translation>%1: %2-mal geschrieben, %3 benutzt den letzten</translation>
    </message>
    <message>
        <source>outside listed values</source>
        <translation>außerhalb der aufgeführten Werte</translation>
    </message>
    <message>
        <source>unknown key</source>
        <translation>unbekannter Schlüssel</translation>
    </message>
    <message>
        <source>read under another section</source>
        <translation>unter einem anderen Abschnitt gelesen</translation>
    </message>
    <message>
        <source>written twice</source>
        <translation>doppelt geschrieben</translation>
    </message>
    <message>
        <source>not applicable</source>
        <translation>nicht anwendbar</translation>
    </message>
    <message>
        <source>%1 wrote %2 of %3 answers onto its drive %4</source>
        <translation>%1 schrieb %2 von %3 Antworten auf sein Laufwerk %4</translation>
    </message>
    <message>
        <source>no problems</source>
        <translation>keine Probleme</translation>
    </message>
    <message>
        <source>Check with %1: %2</source>
        <translation>Prüfung mit %1: %2</translation>
    </message>
    <message>
        <source>Nothing was saved: %1.</source>
        <translation>Nichts wurde gespeichert: %1.</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>es kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>the member &quot;%1&quot; %2; nothing was unpacked</source>
        <translation>der Eintrag &quot;%1&quot; %2; nichts wurde entpackt</translation>
    </message>
    <message>
        <source>would be written outside the folder</source>
        <translation>würde außerhalb des Ordners geschrieben</translation>
    </message>
    <message>
        <source>lies below a link</source>
        <translation>liegt unter einer Verknüpfung</translation>
    </message>
    <message>
        <source>is a hard link</source>
        <translation>ist ein harter Link</translation>
    </message>
    <message>
        <source>is a link pointing out of the folder</source>
        <translation>ist eine Verknüpfung, die aus dem Ordner hinaus zeigt</translation>
    </message>
    <message>
        <source>is neither a file, a folder nor a link</source>
        <translation>ist weder eine Datei noch ein Ordner noch eine Verknüpfung</translation>
    </message>
    <message>
        <source>it is no archive that can be read</source>
        <translation>es ist kein Archiv, das gelesen werden kann</translation>
    </message>
    <message>
        <source>it holds more than %1 members</source>
        <translation>es enthält mehr als %1 Einträge</translation>
    </message>
    <message>
        <source>it is damaged: %1</source>
        <translation>es ist beschädigt: %1</translation>
    </message>
    <message>
        <source>it would unpack to %1 bytes, far beyond its own %2 bytes; nothing was unpacked</source>
        <translation>es würde zu %1 Bytes entpacken, weit über seine eigenen %2 Bytes hinaus; nichts wurde entpackt</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be written (%2); the unpacked files were removed</source>
        <translation>&quot;%1&quot; konnte nicht geschrieben werden (%2); die entpackten Dateien wurden entfernt</translation>
    </message>
    <message>
        <source>is a link in a loop of links</source>
        <translation>ist eine Verknüpfung in einem Kreis von Verknüpfungen</translation>
    </message>
    <message>
        <source>is a link that leads out of the folder on disk, through the links it passes</source>
        <translation>ist eine Verknüpfung, die auf der Platte über die Verknüpfungen, die sie durchläuft, aus dem Ordner hinaus führt</translation>
    </message>
    <message>
        <source>the archive is damaged: %1</source>
        <translation>das Archiv ist beschädigt: %1</translation>
    </message>
    <message>
        <source>the archive yields more than the %1 bytes it declares; the unpacked files were removed</source>
        <translation>das Archiv ergibt mehr als die %1 Bytes, die es angibt; die entpackten Dateien wurden entfernt</translation>
    </message>
    <message>
        <source>&quot;%1&quot; exists already; nothing was unpacked</source>
        <translation>&quot;%1&quot; gibt es schon; nichts wurde entpackt</translation>
    </message>
    <message>
        <source>it needs %1 bytes, but only %2 are free at &quot;%3&quot;; nothing was unpacked</source>
        <translation>es braucht %1 Bytes, aber nur %2 sind frei in &quot;%3&quot;; nichts wurde entpackt</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be created</source>
        <translation>&quot;%1&quot; konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>no folder to unpack into could be made in &quot;%1&quot; (%2)</source>
        <translation>in &quot;%1&quot; konnte kein Ordner zum Entpacken angelegt werden (%2)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; could not be made (%2); nothing was unpacked</source>
        <translation>&quot;%1&quot; konnte nicht angelegt werden (%2); nichts wurde entpackt</translation>
    </message>
    <message>
        <source>the file names (the base file first)</source>
        <translation>der Dateinamen (die Basisdatei zuerst)</translation>
    </message>
    <message>
        <source>%1: for another way of running the game</source>
        <translation>%1: für eine andere Art, das Spiel zu starten</translation>
    </message>
    <message>
        <source>the launch command in %1</source>
        <translation>des Startbefehls in %1</translation>
    </message>
    <message>
        <source>%1: named by %2, but no configuration file of the folder</source>
        <translation>%1: von %2 genannt, aber keine Konfigurationsdatei des Ordners</translation>
    </message>
    <message>
        <source>%1: not passed by %2</source>
        <translation>%1: von %2 nicht übergeben</translation>
    </message>
    <message>
        <source>it holds binary data, not the text of a configuration file</source>
        <translation>sie enthält Binärdaten, nicht den Text einer Konfigurationsdatei</translation>
    </message>
    <message>
        <source>it has none of the sections of a DOSBox configuration file</source>
        <translation>sie hat keinen der Abschnitte einer DOSBox-Konfigurationsdatei</translation>
    </message>
    <message>
        <source>the option &quot;%1&quot; was left out</source>
        <translation>die Option &quot;%1&quot; wurde weggelassen</translation>
    </message>
    <message>
        <source>only mounting a folder on a drive letter is understood</source>
        <translation>verstanden wird nur das Einbinden eines Ordners unter einem Laufwerksbuchstaben</translation>
    </message>
    <message>
        <source>only mounting images on a drive letter is understood</source>
        <translation>verstanden wird nur das Einbinden von Abbildern unter einem Laufwerksbuchstaben</translation>
    </message>
    <message>
        <source>it names no image</source>
        <translation>sie nennt kein Abbild</translation>
    </message>
    <message>
        <source>it boots no image mounted before</source>
        <translation>sie startet kein zuvor eingebundenes Abbild</translation>
    </message>
    <message>
        <source>left out: nothing runs beside a boot</source>
        <translation>weggelassen: neben einem Start läuft nichts</translation>
    </message>
    <message>
        <source>%1: the program it starts is not a file of a mounted drive without arguments, so it stays an autoexec line</source>
        <translation>%1: das Programm, das sie startet, ist keine Datei eines eingebundenen Laufwerks ohne Argumente, daher bleibt sie eine Autoexec-Zeile</translation>
    </message>
    <message>
        <source>a fifo (a named pipe)</source>
        <translation>ein FIFO (eine benannte Pipe)</translation>
    </message>
    <message>
        <source>it cannot be read (%1)</source>
        <translation>es kann nicht gelesen werden (%1)</translation>
    </message>
    <message>
        <source>it is %1, not a file</source>
        <translation>es ist %1, keine Datei</translation>
    </message>
    <message>
        <source>it is larger than %1 bytes</source>
        <translation>es ist größer als %1 Bytes</translation>
    </message>
    <message>
        <source>it cannot be read (it changed while it was read)</source>
        <translation>es kann nicht gelesen werden (es änderte sich beim Lesen)</translation>
    </message>
    <message>
        <source>%1: %2, not read</source>
        <translation>%1: %2, nicht gelesen</translation>
    </message>
    <message>
        <source>%1: not read, %2</source>
        <translation>%1: nicht gelesen, %2</translation>
    </message>
    <message>
        <source>the root folder /</source>
        <translation>der Wurzelordner /</translation>
    </message>
    <message>
        <source>the home folder (%1)</source>
        <translation>der persönliche Ordner (%1)</translation>
    </message>
    <message>
        <source>%1, which holds the home folder</source>
        <translation>%1, der den persönlichen Ordner enthält</translation>
    </message>
    <message>
        <source>outside the game folder: %1</source>
        <translation>außerhalb des Spielordners: %1</translation>
    </message>
    <message>
        <source>a drive made by a line that is not understood, so it may lie outside the game folder</source>
        <translation>ein Laufwerk aus einer nicht verstandenen Zeile, es kann also außerhalb des Spielordners liegen</translation>
    </message>
    <message>
        <source>%1 left out, %2 (allowing drives outside the game folder makes it)</source>
        <translation>%1 weggelassen, %2 (Laufwerke außerhalb des Spielordners zu erlauben legt es an)</translation>
    </message>
    <message>
        <source> in the %1 entries looked at (a walk looks at no more)</source>
        <translation> in den %1 angesehenen Einträgen (ein Durchgang sieht nicht mehr an)</translation>
    </message>
    <message>
        <source> in its first %1 levels (a walk goes no deeper)</source>
        <translation> in seinen ersten %1 Ebenen (ein Durchgang geht nicht tiefer)</translation>
    </message>
    <message>
        <source>the folder is deeper than %1 levels; what lies deeper was not looked at</source>
        <translation>der Ordner ist tiefer als %1 Ebenen; was tiefer liegt, wurde nicht angesehen</translation>
    </message>
    <message>
        <source>the folder holds more than %1 entries; only the first %1 were looked at</source>
        <translation>der Ordner enthält mehr als %1 Einträge; nur die ersten %1 wurden angesehen</translation>
    </message>
    <message>
        <source>it holds no DOS program (.EXE, .COM, .BAT) and no DOSBox configuration file</source>
        <translation>er enthält kein DOS-Programm (.EXE, .COM, .BAT) und keine DOSBox-Konfigurationsdatei</translation>
    </message>
    <message>
        <source>the one file given</source>
        <translation>der einen angegebenen Datei</translation>
    </message>
    <message>
        <source>it does not exist</source>
        <translation>es gibt ihn nicht</translation>
    </message>
    <message>
        <source>it is %1, which is not read</source>
        <translation>es ist %1, was nicht gelesen wird</translation>
    </message>
    <message>
        <source>it is neither a folder, a DOSBox configuration file (.conf) nor an archive (.zip)</source>
        <translation>es ist weder ein Ordner noch eine DOSBox-Konfigurationsdatei (.conf) noch ein Archiv (.zip)</translation>
    </message>
    <message>
        <source>it holds no DOS program, configuration file, game folder or archive</source>
        <translation>es enthält kein DOS-Programm, keine Konfigurationsdatei, keinen Spielordner und kein Archiv</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Prüfung</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Einstellung</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Urteil</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Ziel</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Drives</source>
        <translation>Laufwerke</translation>
    </message>
    <message>
        <source>Autoexec lines kept</source>
        <translation>Behaltene Autoexec-Zeilen</translation>
    </message>
    <message>
        <source>Verified by the emulator</source>
        <translation>Vom Emulator geprüft</translation>
    </message>
    <message>
        <source>Not understood</source>
        <translation>Nicht verstanden</translation>
    </message>
    <message>
        <source> (missing)</source>
        <translation> (fehlt)</translation>
    </message>
    <message>
        <source> (boot)</source>
        <translation> (Start)</translation>
    </message>
    <message>
        <source>Not imported: </source>
        <translation>Nicht importiert: </translation>
    </message>
    <message>
        <source>Files in the order of %1, relative paths from %2</source>
        <translation>Dateien in der Reihenfolge %1, relative Pfade ab %2</translation>
    </message>
    <message>
        <source>Unpacked into %1</source>
        <translation>Entpackt nach %1</translation>
    </message>
    <message>
        <source>Allow drives outside the game folder</source>
        <translation>Laufwerke außerhalb des Spielordners erlauben</translation>
    </message>
    <message>
        <source>An archive&apos;s configuration files may mount folders outside the folder it unpacks into, such as your home folder; they are made only when this is ticked.</source>
        <translation>Die Konfigurationsdateien eines Archivs können Ordner außerhalb des Ordners einbinden, in den es entpackt wird, etwa Ihren persönlichen Ordner; sie werden nur angelegt, wenn dies angehakt ist.</translation>
    </message>
    <message>
        <source>Working directory...</source>
        <translation>Arbeitsverzeichnis...</translation>
    </message>
    <message>
        <source>Unpack to...</source>
        <translation>Entpacken nach...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Looking at %1 ...</source>
        <translation>Sehe %1 an ...</translation>
    </message>
    <message>
        <source>%1 found. Import creates the ticked ones as new projects.</source>
        <translation>%1 gefunden. Importieren legt die angehakten als neue Projekte an.</translation>
    </message>
    <message>
        <source>Written for %1</source>
        <translation>Geschrieben für %1</translation>
    </message>
    <message>
        <source>Working directory of the configuration files</source>
        <translation>Arbeitsverzeichnis der Konfigurationsdateien</translation>
    </message>
    <message>
        <source>Folder to unpack into (a new one)</source>
        <translation>Ordner zum Entpacken (ein neuer)</translation>
    </message>
    <message>
        <source>Cancelled: no project was created.</source>
        <translation>Abgebrochen: kein Projekt wurde angelegt.</translation>
    </message>
    <message>
        <source>Created &quot;%1&quot; from %2</source>
        <translation>&quot;%1&quot; aus %2 angelegt</translation>
    </message>
    <message>
        <source>Section</source>
        <translation>Abschnitt</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Schlüssel</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Settings of &quot;%1&quot; for %2</source>
        <translation>Einstellungen von &quot;%1&quot; für %2</translation>
    </message>
    <message>
        <source>Search keys and help</source>
        <translation>Schlüssel und Hilfe durchsuchen</translation>
    </message>
    <message>
        <source>&amp;Reset to default</source>
        <translation>Auf &amp;Standard zurücksetzen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>S&amp;chließen</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>CD-ROM folder</source>
        <translation>CD-ROM-Ordner</translation>
    </message>
    <message>
        <source>CD-ROM images</source>
        <translation>CD-ROM-Abbilder</translation>
    </message>
    <message>
        <source>Floppy image</source>
        <translation>Diskettenabbild</translation>
    </message>
    <message>
        <source>Hard-disk image</source>
        <translation>Festplattenabbild</translation>
    </message>
    <message>
        <source>Drop files or folders here</source>
        <translation>Dateien oder Ordner hier ablegen</translation>
    </message>
    <message>
        <source>Add folder</source>
        <translation>Ordner hinzufügen</translation>
    </message>
    <message>
        <source>A folder as a drive</source>
        <translation>Ein Ordner als Laufwerk</translation>
    </message>
    <message>
        <source>Add image</source>
        <translation>Abbild hinzufügen</translation>
    </message>
    <message>
        <source>A CD, floppy or hard-disk image as a drive</source>
        <translation>Ein CD-, Disketten- oder Festplattenabbild als Laufwerk</translation>
    </message>
    <message>
        <source>Add disc</source>
        <translation>Datenträger hinzufügen</translation>
    </message>
    <message>
        <source>Another image for the highlighted drive, swapped in with Ctrl+F4</source>
        <translation>Ein weiteres Abbild für das markierte Laufwerk, gewechselt mit Strg+F4</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Hoch</translation>
    </message>
    <message>
        <source>Mount the drive earlier</source>
        <translation>Das Laufwerk früher einbinden</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Runter</translation>
    </message>
    <message>
        <source>Mount the drive later</source>
        <translation>Das Laufwerk später einbinden</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove the drive</source>
        <translation>Das Laufwerk entfernen</translation>
    </message>
    <message>
        <source>Boot from these images</source>
        <translation>Von diesen Abbildern starten</translation>
    </message>
    <message>
        <source>Floppy A: or hard disk C: only; nothing runs after the boot</source>
        <translation>Nur Diskette A: oder Festplatte C:; nach dem Start läuft nichts</translation>
    </message>
    <message>
        <source>Label (folders only)</source>
        <translation>Bezeichnung (nur Ordner)</translation>
    </message>
    <message>
        <source>The geometry of a hard-disk image without a partition table</source>
        <translation>Die Geometrie eines Festplattenabbilds ohne Partitionstabelle</translation>
    </message>
    <message>
        <source>Archives and DOSBox configuration files (*.zip *.conf);;All files (*)</source>
        <translation>Archive und DOSBox-Konfigurationsdateien (*.zip *.conf);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Import folder</source>
        <translation>Ordner importieren</translation>
    </message>
    <message>
        <source>unexpected argument &quot;%1&quot;</source>
        <translation>unerwartetes Argument &quot;%1&quot;</translation>
    </message>
    <message>
        <source>--list, --emulators, --start and --check cannot be given together</source>
        <translation>--list, --emulators, --start und --check können nicht zusammen angegeben werden</translation>
    </message>
    <message>
        <source>--sessions is given once and alone</source>
        <translation>--sessions wird einmal und allein angegeben</translation>
    </message>
    <message>
        <source>--data-dir, --start and --check can each be given once</source>
        <translation>--data-dir, --start und --check können je einmal angegeben werden</translation>
    </message>
    <message>
        <source>--name is given with --import only</source>
        <translation>--name gibt es nur mit --import</translation>
    </message>
    <message>
        <source>--allow-outside is given with --import only</source>
        <translation>--allow-outside gibt es nur mit --import</translation>
    </message>
    <message>
        <source>--import cannot be given with --list or --start</source>
        <translation>--import kann nicht mit --list oder --start angegeben werden</translation>
    </message>
    <message>
        <source>--import needs the paths to import</source>
        <translation>--import braucht die zu importierenden Pfade</translation>
    </message>
    <message>
        <source>--name can be given with one path to import only</source>
        <translation>--name kann nur mit einem zu importierenden Pfad angegeben werden</translation>
    </message>
    <message>
        <source>--name can be given once</source>
        <translation>--name kann einmal angegeben werden</translation>
    </message>
    <message>
        <source>the name &quot;%1&quot; cannot name a project: %2</source>
        <translation>der Name &quot;%1&quot; kann kein Projekt benennen: %2</translation>
    </message>
    <message>
        <source>it is longer than %1 characters</source>
        <translation>er ist länger als %1 Zeichen</translation>
    </message>
    <message>
        <source>Try &apos;kelvarin --help&apos; for more information.</source>
        <translation>Mehr dazu mit &apos;kelvarin --help&apos;.</translation>
    </message>
    <message>
        <source>no project &quot;%1&quot; in the list of %2</source>
        <translation>kein Projekt &quot;%1&quot; in der Liste von %2</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keines)</translation>
    </message>
    <message>
        <source>  (boots)</source>
        <translation>  (startet)</translation>
    </message>
    <message>
        <source>%1 holds records already</source>
        <translation>%1 enthält schon Aufzeichnungen</translation>
    </message>
    <message>
        <source>%1 could not be kept whole</source>
        <translation>%1 konnte nicht ganz aufbewahrt werden</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: the files as unpacked are not kept as version 0: %2</source>
        <translation>&quot;%1&quot;: die Dateien, wie sie entpackt wurden, sind nicht als Version 0 aufbewahrt: %2</translation>
    </message>
    <message>
        <source>Record 0: the files as unpacked from %1 on %2</source>
        <translation>Aufzeichnung 0: die Dateien, wie sie aus %1 entpackt wurden, am %2</translation>
    </message>
    <message>
        <source>The captures were not copied: %1 exists already</source>
        <translation>Die Aufnahmen wurden nicht kopiert: %1 gibt es schon</translation>
    </message>
    <message>
        <source>The captures were not copied: %1 cannot be read or copied</source>
        <translation>Die Aufnahmen wurden nicht kopiert: %1 lässt sich nicht lesen oder kopieren</translation>
    </message>
    <message>
        <source>Copied &quot;%1&quot; to &quot;%2&quot;, with its captures</source>
        <translation>&quot;%1&quot; mit seinen Aufnahmen nach &quot;%2&quot; kopiert</translation>
    </message>
    <message>
        <source>Tags of %1</source>
        <translation>Schlagwörter von %1</translation>
    </message>
    <message>
        <source>&amp;Tags, separated by commas:</source>
        <translation>&amp;Schlagwörter, durch Kommas getrennt:</translation>
    </message>
    <message>
        <source>The desktop has no program that opens %1</source>
        <translation>Die Arbeitsumgebung hat kein Programm, das %1 öffnet</translation>
    </message>
    <message>
        <source>Extras</source>
        <translation>Beigaben</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Öffnen</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Hinzufügen...</translation>
    </message>
    <message>
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message>
        <source>Extras of %1</source>
        <translation>Beigaben von %1</translation>
    </message>
    <message>
        <source>DOSBox ended; noting what the session changed...</source>
        <translation>DOSBox beendet; die Änderungen der Sitzung werden notiert...</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no program &quot;%2&quot;: it has no program beside its target</source>
        <translation>&quot;%1&quot; hat kein Programm &quot;%2&quot;: es hat kein Programm neben seinem Ziel</translation>
    </message>
    <message>
        <source>drive %1:</source>
        <translation>Laufwerk %1:</translation>
    </message>
    <message>
        <source>%1 in [%2]</source>
        <translation>%1 in [%2]</translation>
    </message>
    <message>
        <source>1 problem</source>
        <translation>1 Problem</translation>
    </message>
    <message>
        <source>%1 problems</source>
        <translation>%1 Probleme</translation>
    </message>
    <message>
        <source>Skipped %1</source>
        <translation>Übersprungen: %1</translation>
    </message>
    <message>
        <source>%1 created, %2 skipped.</source>
        <translation>%1 angelegt, %2 übersprungen.</translation>
    </message>
    <message>
        <source>skipped %1</source>
        <translation>übersprungen: %1</translation>
    </message>
    <message>
        <source>--verbose, --favourites and --tag are given with --list only</source>
        <translation>--verbose, --favourites und --tag gibt es nur mit --list</translation>
    </message>
    <message>
        <source>--tag can be given once</source>
        <translation>--tag kann einmal angegeben werden</translation>
    </message>
    <message>
        <source>Nothing was imported: a program of &quot;%1&quot; contains a line break.</source>
        <translation>Nichts wurde importiert: ein Programm von &quot;%1&quot; enthält einen Zeilenumbruch.</translation>
    </message>
    <message>
        <source>its program &quot;%1&quot; holds %2</source>
        <translation>sein Programm &quot;%1&quot; enthält %2</translation>
    </message>
    <message>
        <source>the launcher&apos;s task &quot;%1&quot;: no program it clearly starts</source>
        <translation>die Aufgabe &quot;%1&quot; des Starters: kein Programm, das sie eindeutig startet</translation>
    </message>
    <message>
        <source>--program is given once, with --start</source>
        <translation>--program wird einmal angegeben, mit --start</translation>
    </message>
    <message>
        <source>it is not a file</source>
        <translation>sie ist keine Datei</translation>
    </message>
    <message>
        <source>its CUE sheet names no data track</source>
        <translation>ihr CUE-Blatt nennt keine Datenspur</translation>
    </message>
    <message>
        <source>its boot image is not a floppy image</source>
        <translation>ihr Boot-Abbild ist kein Diskettenabbild</translation>
    </message>
    <message>
        <source>its boot image lies beyond its end</source>
        <translation>ihr Boot-Abbild liegt hinter ihrem Ende</translation>
    </message>
    <message>
        <source>it holds no ISO 9660 file system</source>
        <translation>sie enthält kein ISO-9660-Dateisystem</translation>
    </message>
    <message>
        <source>it holds no FAT file system and does not boot</source>
        <translation>sie enthält kein FAT-Dateisystem und bootet nicht</translation>
    </message>
    <message>
        <source>it is neither a folder nor a CD or floppy image (.iso, .cue, .img, .ima, .vfd, .flp)</source>
        <translation>sie ist weder ein Ordner noch ein CD- oder Diskettenabbild (.iso, .cue, .img, .ima, .vfd, .flp)</translation>
    </message>
    <message>
        <source>it does not boot</source>
        <translation>sie bootet nicht</translation>
    </message>
    <message>
        <source>its boot image cannot be read</source>
        <translation>ihr Boot-Abbild kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>this emulator swaps floppy images only when they boot: give at most two</source>
        <translation>dieser Emulator wechselt Diskettenabbilder nur beim Booten: höchstens zwei angeben</translation>
    </message>
    <message>
        <source>%1 is on none of the drives</source>
        <translation>%1 liegt auf keinem der Laufwerke</translation>
    </message>
    <message>
        <source>the disc holds a DOSBox configuration file (%1): import it instead; it is not run</source>
        <translation>die Disc enthält eine DOSBox-Konfigurationsdatei (%1): stattdessen importieren; sie wird nicht ausgeführt</translation>
    </message>
    <message>
        <source>the disc holds no program to install from and does not boot</source>
        <translation>die Disc enthält kein Programm zum Installieren und bootet nicht</translation>
    </message>
    <message>
        <source>the disc holds no program to install from, and %1</source>
        <translation>die Disc enthält kein Programm zum Installieren, und %1</translation>
    </message>
    <message>
        <source>The folder &quot;%1&quot; cannot be made.</source>
        <translation>Der Ordner &quot;%1&quot; kann nicht angelegt werden.</translation>
    </message>
    <message>
        <source>No game folder can be made in &quot;%1&quot;.</source>
        <translation>In &quot;%1&quot; kann kein Spielordner angelegt werden.</translation>
    </message>
    <message>
        <source>no disc was given</source>
        <translation>keine Disc angegeben</translation>
    </message>
    <message>
        <source>%1 cannot be installed from: %2</source>
        <translation>von %1 kann nicht installiert werden: %2</translation>
    </message>
    <message>
        <source>no DOSBox is chosen to install with</source>
        <translation>kein DOSBox zum Installieren gewählt</translation>
    </message>
    <message>
        <source>programs to install from: %1</source>
        <translation>Programme zum Installieren: %1</translation>
    </message>
    <message>
        <source>a disc of several games: choose the installer</source>
        <translation>eine Disc mit mehreren Spielen: Installationsprogramm wählen</translation>
    </message>
    <message>
        <source>a floppy that boots on its own: the project boots it</source>
        <translation>eine Diskette, die von selbst bootet: das Projekt bootet sie</translation>
    </message>
    <message>
        <source>a CD that boots: the project boots its boot image</source>
        <translation>eine bootfähige CD: das Projekt bootet ihr Boot-Abbild</translation>
    </message>
    <message>
        <source>a disc with a DOSBox configuration file: import it instead</source>
        <translation>eine Disc mit einer DOSBox-Konfigurationsdatei: stattdessen importieren</translation>
    </message>
    <message>
        <source>no installer ran</source>
        <translation>kein Installationsprogramm ist gelaufen</translation>
    </message>
    <message>
        <source>The installer created nothing in the game folder.</source>
        <translation>Das Installationsprogramm hat im Spielordner nichts angelegt.</translation>
    </message>
    <message>
        <source>The installer created files but no program to start.</source>
        <translation>Das Installationsprogramm hat Dateien, aber kein startbares Programm angelegt.</translation>
    </message>
    <message>
        <source>The game folder cannot be named &quot;%1&quot;.</source>
        <translation>Der Spielordner kann nicht &quot;%1&quot; heißen.</translation>
    </message>
    <message>
        <source>the disc does not boot</source>
        <translation>die Disc bootet nicht</translation>
    </message>
    <message>
        <source>The CD&apos;s boot image cannot be read: %1</source>
        <translation>Das Boot-Abbild der CD kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>The CD&apos;s boot image cannot be written into the game folder.</source>
        <translation>Das Boot-Abbild der CD kann nicht in den Spielordner geschrieben werden.</translation>
    </message>
    <message>
        <source>no folder for the proof&apos;s markers</source>
        <translation>kein Ordner für die Markierungen der Probe</translation>
    </message>
    <message>
        <source>DOSBox did not find the target %1 on its drive</source>
        <translation>DOSBox fand das Ziel %1 nicht auf seinem Laufwerk</translation>
    </message>
    <message>
        <source>The install was cancelled; nothing was kept.</source>
        <translation>Die Installation wurde abgebrochen; nichts wurde behalten.</translation>
    </message>
    <message>
        <source>The installer did not end within %1 s and was stopped; nothing was kept.</source>
        <translation>Das Installationsprogramm endete nicht innerhalb von %1 s und wurde angehalten; nichts wurde behalten.</translation>
    </message>
    <message>
        <source>DOSBox ended with an error; nothing was kept: %1</source>
        <translation>DOSBox endete mit einem Fehler; nichts wurde behalten: %1</translation>
    </message>
    <message>
        <source>With --import of one path, or --install: the name of the new project.</source>
        <translation>Mit --import eines Pfades oder mit --install: der Name des neuen Projekts.</translation>
    </message>
    <message>
        <source>Installs a game from the discs given after the options (CD images .iso or .cue, floppy images, a disc folder) without a window: runs its installer headless in a new game folder mounted as C:, with the CDs on D: and the floppies on A:, and makes a project of what it installed, then checks that its program starts. Exit code 4 when nothing was installed.</source>
        <translation>Installiert ein Spiel von den nach den Optionen angegebenen Discs (CD-Abbilder .iso oder .cue, Diskettenabbilder, ein Disc-Ordner) ohne Fenster: führt sein Installationsprogramm unsichtbar in einem neuen Spielordner als C: aus, die CDs auf D:, die Disketten auf A:, macht aus dem Installierten ein Projekt und prüft dann, dass sein Programm startet. Rückgabewert 4, wenn nichts installiert wurde.</translation>
    </message>
    <message>
        <source>With --install: makes the game folder in &lt;folder&gt; instead of the data folder&apos;s games folder.</source>
        <translation>Mit --install: legt den Spielordner in &lt;folder&gt; statt im Spieleordner des Datenordners an.</translation>
    </message>
    <message>
        <source>With --install: stops an installer that has not ended after &lt;seconds&gt; (300 unless given).</source>
        <translation>Mit --install: hält ein Installationsprogramm an, das nach &lt;seconds&gt; Sekunden nicht geendet hat (300, wenn nicht angegeben).</translation>
    </message>
    <message>
        <source>--into, --program and --time-limit are given with --install only</source>
        <translation>--into, --program und --time-limit gibt es nur mit --install</translation>
    </message>
    <message>
        <source>--install is given without the other commands</source>
        <translation>--install wird ohne die anderen Befehle angegeben</translation>
    </message>
    <message>
        <source>--install needs the discs to install from</source>
        <translation>--install braucht die Discs, von denen installiert wird</translation>
    </message>
    <message>
        <source>--time-limit needs a number of seconds above 0</source>
        <translation>--time-limit braucht eine Anzahl Sekunden über 0</translation>
    </message>
    <message>
        <source>--name, --into, --program and --time-limit can each be given once</source>
        <translation>--name, --into, --program und --time-limit können je einmal angegeben werden</translation>
    </message>
    <message>
        <source>Started: DOSBox found %1 on its drive and began it</source>
        <translation>Gestartet: DOSBox fand %1 auf seinem Laufwerk und begann es</translation>
    </message>
    <message>
        <source>not proven to start: %1</source>
        <translation>Start nicht nachgewiesen: %1</translation>
    </message>
    <message>
        <source>Disc: %1</source>
        <translation>Datenträger: %1</translation>
    </message>
    <message>
        <source>Created &quot;%1&quot;, which boots the disc</source>
        <translation>&quot;%1&quot; angelegt; es bootet die Disc</translation>
    </message>
    <message>
        <source>the disc has no installer &quot;%1&quot;</source>
        <translation>die Disc hat kein Installationsprogramm &quot;%1&quot;</translation>
    </message>
    <message>
        <source>the disc holds several games: name the installer with --program</source>
        <translation>die Disc enthält mehrere Spiele: das Installationsprogramm mit --program nennen</translation>
    </message>
    <message>
        <source>; its programs: %1</source>
        <translation>; ihre Programme: %1</translation>
    </message>
    <message>
        <source>Installer: %1</source>
        <translation>Installationsprogramm: %1</translation>
    </message>
    <message>
        <source>The game folder was removed.</source>
        <translation>Der Spielordner wurde entfernt.</translation>
    </message>
    <message>
        <source>Target: %1</source>
        <translation>Ziel: %1</translation>
    </message>
    <message>
        <source>Setup program: %1</source>
        <translation>Einrichtungsprogramm: %1</translation>
    </message>
    <message>
        <source>Created &quot;%1&quot;</source>
        <translation>&quot;%1&quot; angelegt</translation>
    </message>
    <message>
        <source>Installed: %1</source>
        <translation>Installiert: %1</translation>
    </message>
    <message>
        <source>Check failed: %1</source>
        <translation>Prüfung fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; boots its disc when you play.</source>
        <translation>&quot;%1&quot; bootet seine Disc, wenn Sie spielen.</translation>
    </message>
    <message>
        <source>DOSBox found the target of &quot;%1&quot; on its drive and began it.</source>
        <translation>DOSBox hat das Ziel von &quot;%1&quot; auf seinem Laufwerk gefunden und gestartet.</translation>
    </message>
    <message>
        <source>The target did not start: %1</source>
        <translation>Das Ziel ist nicht gestartet: %1</translation>
    </message>
    <message>
        <source>Install from disc</source>
        <translation>Von Disc installieren</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>Laufwerk</translation>
    </message>
    <message>
        <source>Disc</source>
        <translation>Datenträger</translation>
    </message>
    <message>
        <source>Installers, the likely one first:</source>
        <translation>Installationsprogramme, das wahrscheinliche zuerst:</translation>
    </message>
    <message>
        <source>Emulator to install with:</source>
        <translation>Emulator zum Installieren:</translation>
    </message>
    <message>
        <source>Install</source>
        <translation>Installieren</translation>
    </message>
    <message>
        <source>Create boot project</source>
        <translation>Boot-Projekt anlegen</translation>
    </message>
    <message>
        <source>Import instead</source>
        <translation>Stattdessen importieren</translation>
    </message>
    <message>
        <source>The installer created:</source>
        <translation>Das Installationsprogramm hat angelegt:</translation>
    </message>
    <message>
        <source>Program to start, the likely one first:</source>
        <translation>Zu startendes Programm, das wahrscheinliche zuerst:</translation>
    </message>
    <message>
        <source>Project name:</source>
        <translation>Projektname:</translation>
    </message>
    <message>
        <source>Create project</source>
        <translation>Projekt anlegen</translation>
    </message>
    <message>
        <source>Play</source>
        <translation>Spielen</translation>
    </message>
    <message>
        <source>DOSBox runs %1. Install the game in DOSBox&apos;s window; when DOSBox ends, Kelvarin shows what the installer created.</source>
        <translation>DOSBox führt %1 aus. Installieren Sie das Spiel im Fenster von DOSBox; wenn DOSBox endet, zeigt Kelvarin, was das Installationsprogramm angelegt hat.</translation>
    </message>
    <message>
        <source>The installer left the setup program %1.</source>
        <translation>Das Installationsprogramm hat das Einrichtungsprogramm %1 hinterlassen.</translation>
    </message>
    <message>
        <source>Checking &quot;%1&quot; and starting it headless ...</source>
        <translation>Prüfe &quot;%1&quot; und starte es ohne Fenster ...</translation>
    </message>
    <message>
        <source>Install from disc...</source>
        <translation>Von Disc installieren...</translation>
    </message>
    <message>
        <source>Import...</source>
        <translation>Importieren...</translation>
    </message>
    <message>
        <source>CD and floppy images (*.iso *.cue *.img *.ima *.vfd *.flp);;All files (*)</source>
        <translation>CD- und Diskettenabbilder (*.iso *.cue *.img *.ima *.vfd *.flp);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>With --start: starts the project&apos;s program &lt;program&gt; (&quot;Setup&quot; for its setup program, or the name of another of its programs) instead of its target, with the project&apos;s settings and drives. With --install: the installer to run, by its name or its path on the disc (needed for a disc of several games).</source>
        <translation>Mit --start: startet das Programm &lt;program&gt; des Projekts (&quot;Setup&quot; für sein Einrichtungsprogramm, oder den Namen eines seiner anderen Programme) anstelle seines Ziels, mit den Einstellungen und Laufwerken des Projekts. Mit --install: das auszuführende Installationsprogramm, mit seinem Namen oder Pfad auf der Disc (nötig bei einer Disc mit mehreren Spielen).</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no program &quot;%2&quot;; its programs: %3</source>
        <translation>&quot;%1&quot; hat kein Programm &quot;%2&quot;; seine Programme: %3</translation>
    </message>
    <message>
        <source>The capture folder of &quot;%1&quot; is now %2</source>
        <translation>Der Aufnahmeordner von &quot;%1&quot; ist jetzt %2</translation>
    </message>
    <message>
        <source>A project from CD or floppy images: runs their installer, then shows that the game starts</source>
        <translation>Ein Projekt aus CD- oder Diskettenabbildern: führt ihr Installationsprogramm aus und zeigt dann, dass das Spiel startet</translation>
    </message>
    <message>
        <source>the language file %1 is not there, and DOSBox ends at start-up without it (&quot;Can&apos;t load messages&quot;)</source>
        <translation>die Sprachdatei %1 ist nicht da, und DOSBox endet ohne sie beim Start (&quot;Can&apos;t load messages&quot;)</translation>
    </message>
    <message>
        <source>Not checked: %1</source>
        <translation>Nicht geprüft: %1</translation>
    </message>
    <message>
        <source>%1 file(s) installed into %2</source>
        <translation>%1 Datei(en) nach %2 installiert</translation>
    </message>
</context>
</TS>
