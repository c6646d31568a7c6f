#pragma once

#include "base/json.hpp"

#include <functional>
#include <memory>
#include <string>

namespace quillforge {

// What the page receives for one call: the answer's JSON text, or an error text that rejects the call.
struct InvokeAnswer {
    bool ok = false;
    std::string payload;
};

// Answers one call of the page exactly once; later answers are ignored.
class Responder {
public:
    using Send = std::function<void(InvokeAnswer)>;

    Responder() = default;
    explicit Responder(Send send)
        : m_send(std::make_shared<Send>(std::move(send)))
    {
    }

    void resolve_json(std::string json_text) { send({ true, std::move(json_text) }); }
    void reject(std::string error_text) { send({ false, std::move(error_text) }); }

private:
    void send(InvokeAnswer answer)
    {
        if (!m_send || !*m_send)
            return;
        auto send = std::move(*m_send);
        *m_send = nullptr;
        send(std::move(answer));
    }

    std::shared_ptr<Send> m_send;
};

struct InvokeRequest {
    std::string command;
    Json args = Json::object();
    Responder responder;
};

}
