#include "orbalink/Orbalink.h"

namespace orbalink {
namespace {

// Thrown past the end of the work, so that the transaction ends undone rather than kept.
struct Undo {};

}  // namespace

void RunUndone(Store& store, const std::function<void()>& work) {
  try {
    store.InTransaction([&] {
      work();
      throw Undo{};
    });
  } catch (const Undo&) {
  }
}

}  // namespace orbalink
