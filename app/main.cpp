#include "app/Commands.h"
#include "app/StandardStreams.h"
#include "app/Translation.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// A monthly run prints on one thread while it archives on another. glibc would raise the size
// above which a block is mapped on its own as large blocks are freed, then keep the statements'
// texts and tables in each thread's pool once they are freed, which the other thread cannot
// reuse; a fixed size gives them back as soon as they are freed (a tenth of the run's peak
// memory at 100,000 invoices, with no time lost).
void GiveLargeBlocksBackAtOnce() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  GiveLargeBlocksBackAtOnce();
  talbreno::app::HoldStandardStreams();
  talbreno::app::UseTheLocalesLanguage();
  talbreno::app::Console console = talbreno::app::Console::Standard();
  return talbreno::app::Main(argc, argv, console);
}
