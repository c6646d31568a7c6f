/*
 * Builds the bridge and history-step scripts by appending a call to each shared source, e.g.
 * ("main"); for the window labelled main.
 */
#include "shell/injected_scripts.hpp"

#include "base/json.hpp"

namespace quillforge {

std::string bridge_script(std::string_view window_label)
{
    std::string script(bridge_source());
    script += '(';
    // Written as a quoted JSON string, so any label stays one string argument.
    append_json_string(script, window_label);
    script += ");";
    return script;
}

std::string history_step_script(HistoryStep step)
{
    std::string script(history_step_source());
    script += step == HistoryStep::Redo ? "('redo');" : "('undo');";
    return script;
}

}
