#pragma once

// The Progression plug-in's own texts: the captions of its frame, its file dialogs
// and the keys of its settings format. The plug-in links no part of the program, so
// they live here rather than with the program's texts.
namespace untProgressionTexts {

inline constexpr char StepsCaption[] = "  The number of progression steps (min=1, max=1000)";
inline constexpr char ColStep[] = "Step";
inline constexpr char ColBetSize[] = "Bet Size (1 cell)";
inline constexpr char ColHitCount[] = "Hit Count";
inline constexpr char NoHit[] = "No Hit";
inline constexpr char SaveCaption[] = "Save Settings";
inline constexpr char LoadCaption[] = "Load Settings";
inline constexpr char SaveDialogTitle[] = "Save file";
inline constexpr char OpenDialogTitle[] = "Open file";
inline constexpr char IniFilter[] = "Ini Files (*.ini)|*.ini";

// Settings format, the same in the host's settings file and in the frame's own files.
inline constexpr char SectionVersionInfo[] = "BetSystemVersionInfo";
inline constexpr char SectionData[] = "BetSystemData";
inline constexpr char KeyName[] = "BetSystemName";
inline constexpr char KeyVersion[] = "BetSystemVersion";
inline constexpr char KeyStepCnt[] = "StepCnt";
inline constexpr char KeyStep[] = "Step";
inline constexpr char SystemName[] = "Progression";
inline constexpr char SystemVersion[] = "1.0";

}  // namespace untProgressionTexts
