#include "calc/rateeditor/DescribeRateFile.h"

namespace zqt {

std::string DescribeRateFile(const TIntFileImage* image, bool multiLine) {
  (void)image;
  (void)multiLine;
  return {};
}

}  // namespace zqt
