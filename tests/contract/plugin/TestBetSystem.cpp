// A bet system that records every call, so the host side can see that each
// virtual reached the plug-in's code.

#include <QCoreApplication>
#include <stdexcept>
#include <string>

#include "Application.h"
#include "CustomBetSystem.h"

namespace {

// Each call appends a tag ending in ';', so the log reads as the calls in the order they came,
// e.g. "start;forecast;".
std::string g_log;
// Each GetBetSystem call sets this pointer, and the host reaches the object through this pointer's
// address.
TCustomBetSystem *g_object = nullptr;

class TTestBetSystem final : public TCustomBetSystem {
 public:
  ~TTestBetSystem() override { g_log += "destroy;"; }
  void DrawSettings(bool RunTime) override { g_log += RunTime ? "draw1;" : "draw0;"; }
  void FreeSettings(bool RunTime) override { g_log += RunTime ? "free1;" : "free0;"; }
  void Start() override { g_log += "start;"; }
  TBets ProcessForecast(const TForecast &Forecast) override {
    g_log += "forecast;";
    // Stakes one unit on each number per mask that holds it: two masks that both hold 5 leave
    // bets[5] at 2.0.
    TBets bets = EMPTY_BET;
    for (const TTableMask &mask : Forecast)
      for (int n = 0; n <= 36; ++n)
        if (mask.Contains(n)) bets[n] += 1.0;
    return bets;
  }
  TContinuedActions ProcessSpinResults(uint8_t OutN, double Win) override {
    // The log entry is added before the check below, so a rejected outcome still shows as a call.
    g_log += "results;";
    if (OutN > 36) throw std::runtime_error("bad outcome");
    // A win keeps the current forecast; a zero or negative win restarts it.
    return Win > 0 ? cactUseCurrentForecast : cactRestartForecast;
  }
  void SaveSettingsToIni(TIniFile *) override { g_log += "save;"; }
  void LoadSettingsFromIni(TIniFile *) override { g_log += "load;"; }
};

}  // namespace

ROV_PLUGIN_EXPORT int32_t BetSystemVersion() { return untCustomBetSystem::BetSystemVersion(); }

ROV_PLUGIN_EXPORT void InitDll(QCoreApplication *Appl, QScreen *AScreen) {
  // Hands the host's application and screen to the Rovcore setters before the call is logged.
  Rovcore::SetCurrentApplication(Appl);
  Rovcore::SetCurrentScreen(AScreen);
  g_log += "init;";
}

ROV_PLUGIN_EXPORT void *GetBetSystem() {
  g_object = new TTestBetSystem;
  // Returns the address of g_object rather than the object, so the caller dereferences once to get
  // the TCustomBetSystem pointer.
  return &g_object;
}

// Lets the test read what the plug-in saw.
ROV_PLUGIN_EXPORT const char *TestLog() { return g_log.c_str(); }
