#include "common/DataSetPos.h"

#include "common/MemTable.h"
