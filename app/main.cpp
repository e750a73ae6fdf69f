/*
 * Creates the application object and returns the exit code that RunRovanta gives for its
 * arguments.
 */
#include "RovantaApplication.h"
#include "Startup.h"

int main(int argc, char *argv[]) {
  TRovantaApplication app(argc, argv);
  return RunRovanta(app, TRovantaApplication::arguments());
}
