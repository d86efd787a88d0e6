#include "app/Commands.h"

int main(int argc, char** argv) {
  talbreno::app::Console console = talbreno::app::Console::Standard();
  return talbreno::app::Main(argc, argv, console);
}
