#include "calc/rateeditor/RunParams2.h"

namespace zqt {

void SetRunParamsSection(TRunParams_2& params, const std::string& section) { params.Section = section; }

}  // namespace zqt
