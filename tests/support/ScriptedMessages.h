// Scripted answerer for message boxes (filled in with the Messages interface).
#pragma once
