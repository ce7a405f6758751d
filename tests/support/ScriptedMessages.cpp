#include "support/ScriptedMessages.h"
