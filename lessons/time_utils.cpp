// Not built yet.
#include "lessons/time_utils.h"

// Gives fixed results without reading a key or drawing: the input routines report CodeOther, no
// two times count as close, and RandomTime resets its argument.
void RandomTime(ClockTime& t) { t = {}; }
bool TimesClose(ClockTime, ClockTime, int) { return false; }
void TurnClockByKeys(ClockId, InputCode& code, char& key) { code = CodeOther; key = 0; }
void ReadTime(ClockTime&, InputCode& code) { code = CodeOther; }
void CheckClockAnswer(ClockId, ClockTime, InputCode& code) { code = CodeOther; }
void CheckDigitAnswer(char, InputCode& code) { code = CodeOther; }
void CheckTypedTime(int, int, ClockTime, bool, InputCode& code) { code = CodeOther; }
