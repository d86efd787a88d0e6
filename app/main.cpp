#include "app/Commands.h"
#include "app/StandardStreams.h"
#include "app/Translation.h"

int main(int argc, char** argv) {
  talbreno::app::HoldStandardStreams();
  talbreno::app::UseTheLocalesLanguage();
  talbreno::app::Console console = talbreno::app::Console::Standard();
  return talbreno::app::Main(argc, argv, console);
}
