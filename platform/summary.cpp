#include "platform/summary.h"

namespace platform {
namespace {

SummaryComposer installed = nullptr;

}  // namespace

void SetSummaryComposer(SummaryComposer composer) { installed = composer; }

std::string SessionSummary(SummaryForm form) { return installed == nullptr ? std::string() : installed(form); }

}  // namespace platform
