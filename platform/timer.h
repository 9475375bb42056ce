// The timing service.
#pragma once

void Delay(unsigned ms);  // waits ms milliseconds; the host presents the screen meanwhile
