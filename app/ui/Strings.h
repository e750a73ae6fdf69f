#pragma once

// Every text that code composes for the user, in one place. Captions of controls
// stay with their windows. Texts are UTF-16 (QString) throughout the program.

#include <QString>

namespace untStrings {

// Forecast engine
inline const QString rsWaitingForecast = QStringLiteral("Waiting for the forecast...");
inline const QString rsWaitingProgress = QStringLiteral(
    "<P align=\"center\"><FONT face=\"Arial\" size=\"8\" color=\"#515688\">Waiting time %d minutes, %d "
    "arrays of "
    "tables generated</FONT></P>");
inline const QString rsHistAutoOne = QStringLiteral("Auto (one last session file)");
inline const QString rsHistAutoSome = QStringLiteral("Auto (some last session files)");
inline const QString rsHistManual = QStringLiteral("Manual Enter");
inline const QString rsColForecast = QStringLiteral("Frc");
inline const QString rsColCount = QStringLiteral("Cnt");
inline const QString rsColDuration = QStringLiteral("Dur");
inline const QString rsForecastNumber = QStringLiteral(
    "<P align=\"center\"><FONT face=\"Arial Black\" size=\"%d\" color=\"#000000\">%d</FONT></P>");
inline const QString rsUnplayedCount =
    QStringLiteral("<P align=\"right\"><FONT face=\"Arial\" size=\"8\" color=\"#515688\">%d</FONT></P>");
inline const QString rsUnplayedDuration =
    QStringLiteral("<P align=\"right\"><FONT face=\"Arial\" size=\"8\" color=\"#515688\">%d</FONT></P>");
inline const QString rsAllCellsPlayed = QStringLiteral("All unplayed cell were turn out");
inline const QString rsPlayIsOver = QStringLiteral(
    "<P align=\"center\"><FONT face=\"Arial\" size=\"8\" color=\"#515688\">The play is over. You can close "
    "this "
    "window</FONT></P>");
// One spin of the engine's history in the history picker's list: its running number and the spin.
inline const QString rsHistoryLine = QStringLiteral("<FONT color=\"#808080\">%d: <B>%d</B></FONT>");

// Simulation
inline const QString rsStart = QStringLiteral("START");
inline const QString rsStop = QStringLiteral("STOP");
inline const QString rsSimulationStarted = QStringLiteral("Simulation started");
inline const QString rsGenSimpleRng = QStringLiteral("Simple RNG");
inline const QString rsGenMersenne = QStringLiteral("Mersenne Twister");
inline const QString rsGenManual = QStringLiteral("Manual Enter");
inline const QString rsHelpSimpleRng = QStringLiteral(
    "A simple and very fast random number generator based on the standard <B>Random</B> function of the "
    "run-time library (<A href=\"https://en.wikipedia.org/wiki/Linear_congruential_generator\">how it "
    "works</A>).");
inline const QString rsHelpMersenne = QStringLiteral(
    "<P>A very fast random number generator of period 2<SUP>19937</SUP>-1.</P>"
    "<P>The Mersenne Twister is a pseudorandom number generator developed in 1997 by Makoto Matsumoto and "
    "Takuji Nishimura, based on a matrix linear recurrence over the field of two elements. It delivers "
    "high-quality pseudorandom numbers fast, and it was designed to remedy the flaws of older generators: "
    "short periods and poor distribution in many dimensions.</P>"
    "<P><A href=\"http://www.math.sci.hiroshima-u.ac.jp/m-mat/MT/emt.html\">Mersenne Twister home "
    "page</A></P>");
inline const QString rsHelpManual = QStringLiteral(
    "You may type any series of spins, for example from an online random-number service such as "
    "<A href=\"https://www.random.org\">random.org</A>, or from any other generator.<BR>"
    "Please note that all numbers in the series should be formatted in one column.");
inline const QString rsColSpinNo = QStringLiteral("Spin #");
inline const QString rsColBetsPlaced = QStringLiteral("Bets placed to each cell on roulette table");
inline const QString rsColTotalBets = QStringLiteral("Total Bets");
inline const QString rsColOutN = QStringLiteral("Out N");
inline const QString rsColSpinResult = QStringLiteral("Spin Result");
inline const QString rsColTotalResult = QStringLiteral("Total Result");
inline const QString rsSpinsSimulated = QStringLiteral("%d spins simulated");
inline const QString rsPageOf = QStringLiteral("Page %d of %d");
inline const QString rsExportCompleted = QStringLiteral("Export completed");
inline const QString rsRandom = QStringLiteral("Random");
inline const QString rsStatistics = QStringLiteral(
    "Total Spins: <b>%d</b>  Total Bets: <b>%g</b>  Total Win: <b>%s</b>  Payout: <b>%s</b>  Max: <b>%g</b>  "
    "Min: <b>%g</b>  MaxDD: <b>%g</b>");
inline const QString rsPaymentStandard = QStringLiteral("Standard (35:1)");
inline const QString rsPaymentNoHouseEdge = QStringLiteral("Without House Edge (36:1)");
// START with a typed series that holds no valid spin.
inline const QString rsEmptyManualSeries = QStringLiteral(
    "The series of spins is empty.\r\nPlease type at least one spin (a whole number from 0 to 36, one per "
    "line) "
    "before you start the simulation.");

// The simulator calls only the bet system it was opened with.
inline const QString rsBetSystemUnavailable = QStringLiteral(
    "The bet system of this test is no longer loaded.\r\nPlease close the simulator and start the test "
    "again.");

// Play mode
inline const QString rsLongWait = QStringLiteral(
    "<P align=\"center\"><FONT face=\"Arial\" size=\"8\" color=\"#515688\">It may take a long time, "
    "depending on "
    "the settings</FONT></P>");
inline const QString rsSaveSpinsTitle = QStringLiteral("Save spins to a file?");
inline const QString rsSaveSpinsQuestion =
    QStringLiteral("There are %d unsaved spins in the buffer. Do you want to save them to a file?");
inline const QString rsSaveSpinsCommand = QStringLiteral("Save %d unsaved spins to a file");
// The session history file could not be created or written: its name and the system's reason.
inline const QString rsHistFileCreateError = QStringLiteral("Cannot create file \"%s\". %s");
inline const QString rsHistFileWriteError = QStringLiteral("Cannot write to file \"%s\". %s");
// Added below that error when the play window closes with spins that could not be saved.
inline const QString rsUnsavedSpinsInDetails =
    QStringLiteral("The spins that could not be saved are listed in the details.");
// A number cell of the roulette table, and the cell that holds no number.
inline const QString rsNumberCell = QStringLiteral("<P align=\"center\">%d</P>");
inline const QString rsNumberUnknown = QStringLiteral("<P align=\"center\">?\?</P>");
// A spin recorded on the history picker: running number, colour (six hexadecimal
// digits, red first) and spin.
inline const QString rsRecordedSpin = QStringLiteral("%d: <FONT color=\"#%s\"><B>%d</B></FONT>");

// Main window, files and plug-ins
// The title of the program's own boxes (errors that no window shows itself).
inline const QString rsApplicationTitle = QStringLiteral("Rovanta");
inline const QString rsMainTitle = QStringLiteral("Rovanta (version %s) [Settings: %s]");
inline const QString rsDefaultSettings = QStringLiteral("DEFAULT");
inline const QString rsAboutVersion = QStringLiteral("<b>Rovanta</b> Version %s");
// The about window's support line: the link's address and its text.
inline const QString rsAboutSupport = QStringLiteral("Help and support: <A href=\"%s\">%s</A>");
inline const QString rsUnknownError = QStringLiteral("An unknown error occurred");
inline const QString rsProgramFolderUnreadable = QStringLiteral(
    "The name of the program's folder cannot be read: %s. Move the program to a folder whose "
    "name is plain text.");
inline const QString rsBsNotFound = QStringLiteral("Bet System Datafile not found");
inline const QString rsBsCannotLoad = QStringLiteral("Can not load Bet System Datafile");
inline const QString rsBsUnknownVersion = QStringLiteral("Unknown Version of Bet System Datafile");
inline const QString rsBsBadFormat = QStringLiteral("Bad format of Bet System Datafile");
inline const QString rsSelectBetSystem = QStringLiteral(
    "Please select a bet system on the tab \"Test Settings\"\r\nbefore try to start simulation");
inline const QString rsStartPlay = QStringLiteral("Start Play");
inline const QString rsStopPlay = QStringLiteral("Stop Play");
inline const QString rsStartTest = QStringLiteral("Start Test");
inline const QString rsStopTest = QStringLiteral("Stop Test");
inline const QString rsCannotCloseWhilePlaying = QStringLiteral(
    "You can not stop the program because it runs a play mode.\r\nClick on the \"Stop Play\" button at "
    "first.");
inline const QString rsStopPlayQuestion =
    QStringLiteral("The play is not over yet. Are you sure you want to stop it?");
inline const QString rsConfirmation = QStringLiteral("Confirmation");
inline const QString rsFileContents = QStringLiteral("Here are the contents of the file \"%s\"");
// A history file's comment could not be read: its name and the system's reason.
inline const QString rsCommentReadError = QStringLiteral("Cannot read file \"%s\". %s");
// The history preview window.
inline const QString rsHistoryPreviewCaption = QStringLiteral("History Preview");
inline const QString rsHistoryPanelCaption =
    QStringLiteral("This historical data you see in the window below will be used during the play");
inline const QString rsHistoryManualCaption = QStringLiteral(
    "Here you can enter historical data manually. Just do not forget to select the \"Manual Enter\" "
    "option to use this data.");
inline const QString rsHistApply = QStringLiteral("Apply");
// The history manager page.
inline const QString rsHistReload = QStringLiteral("Reload list");
inline const QString rsHistDelFile = QStringLiteral("Delete file");
inline const QString rsSaveCommentsToHistFile = QStringLiteral("Save comments");
inline const QString rsHistFilesTitle = QStringLiteral("List of history files");
inline const QString rsHistContentTitle = QStringLiteral("Contents of selected history file");
inline const QString rsHistCommentsTitle = QStringLiteral("Comments to this history file");
// Typed comment text would be left unsaved: the history file's name.
inline const QString rsSaveCommentQuestion = QStringLiteral("Save the comment of %s?");

// Settings files
inline const QString rsOpenSettingsTitle = QStringLiteral("Open settings file");
inline const QString rsSaveSettingsTitle = QStringLiteral("Save settings file");
inline const QString rsSettingsFilter = QStringLiteral("Rovanta 3 settings files (rv3)|*.rv3");
inline const QString rsSettingsExt = QStringLiteral("rv3");
// A settings file names another bet system while the simulator window is open.
inline const QString rsBetSystemLocked =
    QStringLiteral("The bet system can not be changed while the simulator window is open.");

// Settings pages and dialogs
inline const QString rsProtectionPercent = QStringLiteral("%d%%");
inline const QString rsBoolTrue = QStringLiteral("True");
inline const QString rsBoolFalse = QStringLiteral("False");
inline const QString rsDlgError = QStringLiteral("Error");
inline const QString rsDlgWarning = QStringLiteral("Warning");
inline const QString rsDlgInformation = QStringLiteral("Information");

// A help target that names no file the desktop can open: the target and the system's reason.
inline const QString rsUnableToOpen = QStringLiteral("Unable to open %1: %2");
// The reason given when the desktop refuses to open an existing help target.
inline const QString rsDesktopRefused = QStringLiteral("The desktop has no program to open it");

}  // namespace untStrings

// The text after the StartCount-th StartDelim and before the EndCount-th EndDelim
// that follows it; empty when a delimiter is missing.
QString ExtractBetween(const QString &Source, const QString &StartDelim, const QString &EndDelim,
                       int StartCount, int EndCount);
