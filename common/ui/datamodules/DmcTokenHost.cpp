#include "common/ui/datamodules/DmcTokenHost.h"

#include "common/ui/datamodules/Dmc.h"

namespace zqt {

void TDmcTokenHost::ResortKeepingPosition(MemTable& table) {
  if (Tdmc* dmc = Dmc()) {
    dmc->ResortKeepingPosition(table);
  } else {
    TokenModuleHost::ResortKeepingPosition(table);
  }
}

FormDefaultsCallback TDmcTokenHost::Styling() const {
  Tdmc* dmc = Dmc();
  return dmc ? dmc->StylingCallback() : FormDefaultsCallback();
}

}  // namespace zqt
