#include "calc/rateeditor/RunParams2.h"

#include "platform/Utf8.h"

namespace zqt {

void SetRunParamsSection(TRunParams_2& params, const std::string& section) {
  params.Section = section.substr(0, Utf8PrefixSize(section, 255));
}

}  // namespace zqt
