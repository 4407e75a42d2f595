#include "connectionstring.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrl>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("ConnectionString", text); }

// Percent-decodes the UTF-8 bytes, so "%20" becomes a space; the key and value checks below always
// run on this decoded text.
QString decoded(const QString& text) { return QUrl::fromPercentEncoding(text.toUtf8()); }

bool hasKey(const ConnectionString::Pairs& pairs, const QString& key)
{
    for (const auto& pair : pairs) {
        if (pair.first == key)
            return true;
    }
    return false;
}

// libpq's keywords are lower-case letters and underscores: anything else (a space, an equals
// sign, a quote that a percent-encoding brought in) is text trying to be two keywords.
bool isKeyword(const QString& key)
{
    // The + needs at least one character, so an empty key fails too; "sslmode" passes, while "ssl
    // mode" or "sslmode=disable" fail.
    static const QRegularExpression keyword(QStringLiteral("^[a-z_]+$"));
    return keyword.match(key).hasMatch();
}

// Keywords whose value is a secret (the login's password, the client key's), and any text that
// names one: a decoded key such as "sslmode=disable password" is two keywords, one of them that.
bool isSecret(const QString& key)
{
    // A case-insensitive substring test, so "PASSWORD", "sslpassword" and any longer key text that
    // merely contains the word all count.
    return key.contains(QLatin1String("password"), Qt::CaseInsensitive);
}

// A value that holds "password=" (however spaced or cased) or a whole connection string in
// dbname would hand libpq a password through another keyword.
bool smuggles(const QString& key, const QString& value)
{
    // Any spacing before the equals sign matches, so "x Password =y" in a value is refused as well
    // as "password=y".
    static const QRegularExpression password(
        QStringLiteral("password\\s*="), QRegularExpression::CaseInsensitiveOption);
    if (password.match(value).hasMatch())
        return true;
    // For dbname, libpq reads a value holding "=" or a URI as a whole connection string, so
    // "host=other" as a dbname is refused here.
    return key == QLatin1String("dbname")
        && (value.contains(QLatin1Char('=')) || value.contains(QLatin1String("://")));
}

void addUnlessSet(ConnectionString::Pairs& pairs, const char* key, const QString& value)
{
    // Each default goes to the front, so the calls in options() come out in reverse:
    // application_name first, then connect_timeout and the keepalives, before the text's own
    // pairs.
    if (!hasKey(pairs, QLatin1String(key)))
        pairs.prepend({ QLatin1String(key), value });
}

} // namespace

QString ConnectionString::refusal(const QString& key, const QString& value)
{
    // The secret test comes first, so a key such as "x password" gets the password message rather
    // than the generic one.
    if (isSecret(key) || smuggles(key, value))
        return tr("пароль в строке подключения не принимается: укажите его в ~/.pgpass "
                  "(или в файле $PGPASSFILE, или в файле служб pg_service.conf)");
    if (!isKeyword(key))
        return tr("не понят ключ строки подключения: ключ=значение или postgresql://…");
    return QString();
}

QString ConnectionString::options(const QString& url, QString* error)
{
    Pairs pairs = parse(url, error);
    // parse() leaves its reason in error whenever it returns no pairs.
    if (pairs.isEmpty())
        return QString();
    // All pairs are checked before anything is added; the first refused pair ends the whole string
    // with its reason.
    for (const auto& [key, value] : std::as_const(pairs)) {
        const QString why = refusal(key, value);
        if (!why.isEmpty()) {
            *error = why;
            return QString();
        }
    }
    // No wait for the server is open-ended: the next try comes anyway, and the journal keeps
    // every line until then.
    addUnlessSet(pairs, "tcp_user_timeout", QStringLiteral("10000"));
    addUnlessSet(pairs, "keepalives_count", QStringLiteral("3"));
    addUnlessSet(pairs, "keepalives_interval", QStringLiteral("2"));
    addUnlessSet(pairs, "keepalives_idle", QStringLiteral("5"));
    addUnlessSet(pairs, "keepalives", QStringLiteral("1"));
    addUnlessSet(pairs, "connect_timeout", QStringLiteral("5"));
    addUnlessSet(pairs, "application_name", QStringLiteral("tarsvind"));
    // With StatementTimeoutMs at 5000 this is "-c statement_timeout=5000".
    const QString timeout = QStringLiteral("-c statement_timeout=%1").arg(StatementTimeoutMs);
    bool optionsGiven = false;
    for (auto& [key, value] : pairs) {
        if (key == QLatin1String("options")) {
            optionsGiven = true;
            // A value naming statement_timeout is left alone; any other gets the timeout in front,
            // e.g. "-c search_path=x" becomes "-c statement_timeout=5000 -c search_path=x". Each
            // options pair is treated this way.
            if (!value.contains(QLatin1String("statement_timeout")))
                value = timeout + QLatin1Char(' ') + value;
        }
    }
    if (!optionsGiven)
        pairs.append({ QStringLiteral("options"), timeout });
    QStringList words;
    // Every value is quoted, even a plain one, so empty values, spaces and quotes reach libpq
    // intact.
    for (const auto& [key, value] : std::as_const(pairs))
        words << key + QLatin1Char('=') + quoted(value);
    return words.join(QLatin1Char(' '));
}

ConnectionString::Pairs ConnectionString::parse(const QString& url, QString* error)
{
    const QString text = url.trimmed();
    // Anything other than the two schemes is read as keyword text, including empty text, which
    // parseKeywords reports as empty.
    if (text.startsWith(QLatin1String("postgresql://"))
        || text.startsWith(QLatin1String("postgres://")))
        return parseUri(text, error);
    return parseKeywords(text, error);
}

// postgresql://[user[:password]@][host][:port][/dbname][?keyword=value&...]
ConnectionString::Pairs ConnectionString::parseUri(const QString& uri, QString* error)
{
    QString rest = uri.section(QStringLiteral("://"), 1);
    Pairs pairs;
    // The query is cut off first, so a "/" or "@" inside it cannot move the database or the user
    // part.
    const int question = rest.indexOf(QLatin1Char('?'));
    const QString query = question < 0 ? QString() : rest.mid(question + 1);
    rest = question < 0 ? rest : rest.left(question);
    const int slash = rest.indexOf(QLatin1Char('/'));
    const QString authority = slash < 0 ? rest : rest.left(slash);
    const QString database = slash < 0 ? QString() : decoded(rest.mid(slash + 1));
    // The last "@" splits, so in "u:p@ss@db" the user part is "u:p@ss" and the host "db".
    const int at = authority.lastIndexOf(QLatin1Char('@'));
    const QString user = at < 0 ? QString() : authority.left(at);
    QString host = at < 0 ? authority : authority.mid(at + 1);
    // The password is kept as a pair only so that options() refuses it with the password message.
    if (user.contains(QLatin1Char(':')))
        pairs << qMakePair(QStringLiteral("password"), decoded(user.section(QLatin1Char(':'), 1)));
    if (!user.isEmpty())
        pairs << qMakePair(QStringLiteral("user"), decoded(user.section(QLatin1Char(':'), 0, 0)));
    const int colon = host.lastIndexOf(QLatin1Char(':'));
    // A host ending in "]" is a bare IPv6 address, so its colons are no port: "[::1]:5433" gives
    // port "5433" and host "::1", while "[::1]" keeps every colon. The port is not decoded.
    if (colon >= 0 && !host.endsWith(QLatin1Char(']'))) {
        pairs << qMakePair(QStringLiteral("port"), host.mid(colon + 1));
        host = host.left(colon);
    }
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    if (!host.isEmpty())
        pairs << qMakePair(QStringLiteral("host"), decoded(host));
    if (!database.isEmpty())
        pairs << qMakePair(QStringLiteral("dbname"), database);
    for (const QString& parameter : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const QString key = decoded(parameter.section(QLatin1Char('='), 0, 0));
        if (!parameter.contains(QLatin1Char('=')) || key.isEmpty()) {
            // The parameter itself is not repeated: it may hold a secret.
            *error = tr("не понят параметр строки подключения после «?»");
            return {};
        }
        pairs << qMakePair(key, decoded(parameter.section(QLatin1Char('='), 1)));
    }
    if (pairs.isEmpty())
        pairs << qMakePair(QStringLiteral("dbname"), QStringLiteral("postgres"));
    return pairs;
}

// keyword = value ..., a value in single quotes when it has spaces, \' and \\ inside them.
ConnectionString::Pairs ConnectionString::parseKeywords(const QString& text, QString* error)
{
    Pairs pairs;
    int at = 0;
    const auto skipSpaces = [&] {
        while (at < text.size() && text[at].isSpace())
            ++at;
    };
    while (true) {
        skipSpaces();
        if (at >= text.size())
            break;
        const int keyStart = at;
        // The key stops at "=" or a space, and the spaces skipped around the "=" allow "host =
        // db".
        while (at < text.size() && text[at] != QLatin1Char('=') && !text[at].isSpace())
            ++at;
        const QString key = text.mid(keyStart, at - keyStart);
        skipSpaces();
        // Fails for text starting with "=", a key at the very end, or a key followed by anything
        // but "=".
        if (key.isEmpty() || at >= text.size() || text[at] != QLatin1Char('=')) {
            *error = tr("не понята строка подключения: ключ=значение или postgresql://…");
            return {};
        }
        ++at;
        skipSpaces();
        QString value;
        const bool inQuotes = at < text.size() && text[at] == QLatin1Char('\'');
        at += inQuotes ? 1 : 0;
        while (
            at < text.size() && (inQuotes ? text[at] != QLatin1Char('\'') : !text[at].isSpace())) {
            // A backslash takes the next character literally, inside quotes or not; one at the
            // very end stays as it is.
            if (text[at] == QLatin1Char('\\') && at + 1 < text.size())
                ++at;
            value += text[at++];
        }
        if (inQuotes && at >= text.size()) {
            *error = tr("не закрыта кавычка в строке подключения");
            return {};
        }
        at += inQuotes ? 1 : 0;
        pairs << qMakePair(key, value);
    }
    if (pairs.isEmpty())
        *error = tr("пустая строка подключения");
    return pairs;
}

QString ConnectionString::quoted(const QString& value)
{
    QString escaped = value;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

QString ConnectionString::shown(const QString& url)
{
    const QString text = url.trimmed();
    if (text.startsWith(QLatin1String("postgresql://"))
        || text.startsWith(QLatin1String("postgres://")))
        return shownUri(text);
    // The error is not used: any parse failure yields no pairs, so nothing is shown.
    QString error;
    const Pairs pairs = parseKeywords(text, &error);
    QStringList words;
    for (const auto& [key, value] : pairs) {
        // Refused pairs are dropped silently, and a value is quoted only when empty or holding a
        // space.
        if (refusal(key, value).isEmpty())
            words << key + QLatin1Char('=')
                    + (value.isEmpty() || value.contains(QLatin1Char(' ')) ? quoted(value) : value);
    }
    return words.join(QLatin1Char(' '));
}

// The URI as given, without the password of its user part and without any query parameter
// that is or carries one.
QString ConnectionString::shownUri(const QString& uri)
{
    const QString scheme = uri.section(QStringLiteral("://"), 0, 0) + QStringLiteral("://");
    QString rest = uri.section(QStringLiteral("://"), 1);
    const int question = rest.indexOf(QLatin1Char('?'));
    const QString query = question < 0 ? QString() : rest.mid(question + 1);
    rest = question < 0 ? rest : rest.left(question);
    const int slash = rest.indexOf(QLatin1Char('/'));
    const QString authority = slash < 0 ? rest : rest.left(slash);
    const QString path = slash < 0 ? QString() : rest.mid(slash);
    const int at = authority.lastIndexOf(QLatin1Char('@'));
    // Only the part before the first colon of the user part is kept; host, port and path stay as
    // given, undecoded.
    const QString user = at < 0 ? QString() : authority.left(at).section(QLatin1Char(':'), 0, 0);
    const QString host = at < 0 ? authority : authority.mid(at + 1);
    QStringList kept;
    for (const QString& parameter : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const QString key = decoded(parameter.section(QLatin1Char('='), 0, 0));
        const QString value = decoded(parameter.section(QLatin1Char('='), 1));
        // A parameter is kept in its original encoded form, but judged on its decoded key and
        // value, so a percent-encoded spelling of "password" is still left out; one without "=" is
        // dropped.
        if (parameter.contains(QLatin1Char('=')) && refusal(key, value).isEmpty())
            kept << parameter;
    }
    return scheme + (user.isEmpty() ? QString() : user + QLatin1Char('@')) + host + path
        + (kept.isEmpty() ? QString() : QLatin1Char('?') + kept.join(QLatin1Char('&')));
}
