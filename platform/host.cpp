// The installed host, and the one used when none is: a display that always
// opens, time that stands still, silence, and an end of the program (code
// 100) when a key is wanted, because no key can ever come.
#include "platform/host.h"

#include "platform/system.h"

namespace {

class NullHost final : public platform::Host {
public:
    bool OpenDisplay(std::string& /*reason*/) override { return true; }
    void CloseDisplay() override {}
    void WaitForKey() override { Halt(100); }
    void PollKeys() override {}
    void Wait(unsigned /*ms*/) override {}
    std::uint64_t NowMs() override { return 0; }
    void StartSound(unsigned /*hz*/) override {}
    void StopSound() override {}
    std::uint32_t RandomSeed() override { return 0; }
};

NullHost nullHost;
platform::Host* installed = nullptr;

}  // namespace

namespace platform {

void InstallHost(Host* host) { installed = host; }

Host& CurrentHost() { return installed != nullptr ? *installed : nullHost; }

}  // namespace platform
