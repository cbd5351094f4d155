// "open-window NAME": WindowsManager::ShowWindow(NAME) from a script, then one frame so that the
// window has started (its texts, counts and prices are filled) when the next command runs.
#include "game/consumables/WindowCommands.h"

#include <fmt/format.h>

#include "engine/automation/AutomationHost.h"
#include "engine/automation/ScriptRunner.h"
#include "game/windows/WindowsManager.h"

namespace qv {
namespace {

void OpenWindowCommand(const ScriptRunner::Arguments& args, AutomationHost& host) {
    if (args.words.size() != 1)
        throw ScriptRunner::ScriptError{
            fmt::format("open-window takes one window name, got {} words", args.words.size())};
    if (!WindowsManager::ShowWindow(args.words[0], false))
        throw ScriptRunner::ScriptError{
            fmt::format("open-window: no window \"{}\" could be shown", args.words[0])};
    host.RunFrame();
}

}  // namespace

void RegisterWindowCommands() {
    ScriptRunner::RegisterCommand("open-window", OpenWindowCommand);
}

}  // namespace qv
