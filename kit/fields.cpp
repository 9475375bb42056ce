// Not built yet.
#include "kit/fields.h"

void FlushKeys() {}
void ReadText(std::string& s, int, InputCode& code) { s.clear(); code = CodeEnter; }
void ReadNumber(int, int, std::int16_t&, int, InputCode& code) { code = CodeEnter; }
void ReadName(int, int, int maxLen, std::string& name) { name.assign(static_cast<std::size_t>(maxLen), ' '); }
bool TextToInt(std::string_view, std::int16_t& value) { value = 0; return false; }
