/*
 * Turns command results into replies on a CommandCall: an error is rejected with its message, and
 * a value is written as JSON and resolved. respond_record holds the shared pattern; each typed
 * function supplies its writer and passes the map form on where the record has maps.
 */
#include "lib/command_call.hpp"

namespace quillforge {

namespace {

// write receives an empty string and the value; it is never called for an error.
template<typename T, typename Writer>
void respond_record(CommandCall& call, Result<T> record, Writer write)
{
    if (!record)
        return call.reject(std::move(record.error()));
    std::string out;
    write(out, *record);
    call.resolve_json(std::move(out));
}

}

void respond_unit(CommandCall& call, Result<void> result)
{
    if (!result)
        return call.reject(std::move(result.error()));
    // A successful void result answers with JSON null.
    call.resolve_json("null");
}

void respond_optional_string(CommandCall& call, Result<std::optional<std::string>> text)
{
    if (!text)
        return call.reject(std::move(text.error()));
    // A missing string also answers JSON null; otherwise the text goes out as a JSON string.
    call.resolve_json(*text ? json_string(**text) : "null");
}

void respond_group(CommandCall& call, Result<Group> group) { respond_record(call, std::move(group), write_group_json); }

void respond_template(CommandCall& call, Result<Template> tmpl, MapForm maps)
{
    respond_record(
        call, std::move(tmpl), [maps](std::string& out, Template const& t) { write_template_json(out, t, maps); });
}

void respond_instance(CommandCall& call, Result<Instance> instance, MapForm maps)
{
    respond_record(
        call, std::move(instance), [maps](std::string& out, Instance const& i) { write_instance_json(out, i, maps); });
}

void respond_parsed_template(CommandCall& call, Result<ParsedTemplate> parsed, MapForm maps)
{
    respond_record(call, std::move(parsed),
        [maps](std::string& out, ParsedTemplate const& p) { write_parsed_template_json(out, p, maps); });
}

void respond_save_outcome(CommandCall& call, Result<SaveOutcome> outcome)
{
    respond_record(call, std::move(outcome), write_save_outcome_json);
}

void respond_access_check(CommandCall& call, AccessCheckResult const& result)
{
    std::string out;
    write_access_check_json(out, result);
    call.resolve_json(std::move(out));
}

}
