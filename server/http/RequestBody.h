#pragma once

#include "server/http/QueryItems.h"

#include <QByteArray>
#include <nlohmann/json.hpp>

namespace vantelo {

// What a request sends. A JSON object goes out as JSON, unless the request's
// content type asks for a form (Audio Station), in which case its members
// become form fields in order.
class RequestBody {
public:
    enum class Kind { none, json, form, raw };

    RequestBody() = default;
    static RequestBody json(nlohmann::ordered_json value);
    static RequestBody form(QueryItems fields);
    static RequestBody raw(QByteArray bytes, QByteArray contentType = {});

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::none; }
    const nlohmann::ordered_json& jsonValue() const { return m_json; }
    const QueryItems& formFields() const { return m_form; }

    // The content type a request with this body gets when it names none.
    QByteArray defaultContentType() const;
    // The bytes on the wire for the request's content type.
    QByteArray encode(const QByteArray& contentType) const;

private:
    Kind m_kind = Kind::none;
    nlohmann::ordered_json m_json;
    QueryItems m_form;
    QByteArray m_raw;
    QByteArray m_rawType;
};

} // namespace vantelo
