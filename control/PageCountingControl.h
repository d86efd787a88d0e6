#pragma once

#include "control/Ctr_Talbreno.h"

namespace talbreno {

// The control for a host that counts what a run prints. Every page of a statement starts
// with its page header, and the first page of a statement is page 1, so the page headers are
// where pages and statements are counted. A header that fails part-way has begun its page all
// the same, so it is counted before the failure goes on.
class PageCountingControl : public Ctr_Talbreno {
 public:
  using Ctr_Talbreno::Ctr_Talbreno;

  void Imprime_Entete_Bordereau_Fact() override;

 protected:
  // A page was begun; Variables::W_NumPage is its number in its statement.
  virtual void PageBegun() = 0;
};

}  // namespace talbreno
