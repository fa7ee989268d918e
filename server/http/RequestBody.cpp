/*
 * Holds one of several kinds of request body and turns it into bytes when the request is sent. The
 * factory functions set the kind together with the field that belongs to it, and encoding picks
 * the field by that kind. The content type matters only to a JSON body, which it can turn into a
 * form.
 */
#include "server/http/RequestBody.h"

namespace vantelo {

namespace {

// Strings go without JSON quotes, other values as JSON text: 5 becomes "5", true "true" and a list
// "[1,2]".
QString formValue(const nlohmann::ordered_json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

QueryItems formFieldsOf(const nlohmann::ordered_json& object)
{
    QueryItems fields;
    for (const auto& [name, value] : object.items()) {
        // A null member is left out, not sent as the text "null": {"a":1,"b":null,"c":"x y"}
        // becomes a=1&c=x%20y.
        if (!value.is_null())
            fields.emplaceBack(QString::fromStdString(name), formValue(value));
    }
    return fields;
}

} // namespace

RequestBody RequestBody::json(nlohmann::ordered_json value)
{
    RequestBody body;
    body.m_kind = Kind::json;
    body.m_json = std::move(value);
    return body;
}

RequestBody RequestBody::form(QueryItems fields)
{
    RequestBody body;
    body.m_kind = Kind::form;
    body.m_form = std::move(fields);
    return body;
}

RequestBody RequestBody::raw(QByteArray bytes, QByteArray contentType)
{
    RequestBody body;
    body.m_kind = Kind::raw;
    body.m_raw = std::move(bytes);
    body.m_rawType = std::move(contentType);
    return body;
}

QByteArray RequestBody::defaultContentType() const
{
    switch (m_kind) {
    case Kind::none: return {};
    case Kind::json: return "application/json";
    case Kind::form: return "application/x-www-form-urlencoded";
    case Kind::raw: return m_rawType.isEmpty() ? QByteArray("application/octet-stream") : m_rawType;
    }
    return {};
}

QByteArray RequestBody::encode(const QByteArray& contentType) const
{
    // Compared as a prefix, so a type with a parameter such as "; charset=UTF-8" still counts as a
    // form.
    const bool asForm = contentType.toLower().startsWith("application/x-www-form-urlencoded");
    switch (m_kind) {
    case Kind::none: return {};
    case Kind::form: return encodeQueryItems(m_form);
    case Kind::raw: return m_raw;
    case Kind::json:
        // Only an object has names for form fields; an array or plain value stays JSON even under
        // a form type.
        if (asForm && m_json.is_object())
            return encodeQueryItems(formFieldsOf(m_json));
        return QByteArray::fromStdString(m_json.dump());
    }
    return {};
}

} // namespace vantelo
