#include "connectionstring.h"

#include <QCoreApplication>
#include <QUrl>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("ConnectionString", text); }

QString decoded(const QString& text) { return QUrl::fromPercentEncoding(text.toUtf8()); }

bool hasKey(const ConnectionString::Pairs& pairs, const QString& key)
{
    for (const auto& pair : pairs) {
        if (pair.first == key)
            return true;
    }
    return false;
}

} // namespace

QString ConnectionString::options(const QString& url, QString* error)
{
    Pairs pairs = parse(url, error);
    if (pairs.isEmpty())
        return QString();
    if (hasKey(pairs, QStringLiteral("password"))) {
        *error = tr("пароль в строке подключения не принимается: укажите его в ~/.pgpass "
                    "(или в файле $PGPASSFILE)");
        return QString();
    }
    // A server that does not answer is given up on soon: the next try comes anyway.
    if (!hasKey(pairs, QStringLiteral("connect_timeout")))
        pairs.prepend({ QStringLiteral("connect_timeout"), QStringLiteral("5") });
    if (!hasKey(pairs, QStringLiteral("application_name")))
        pairs.prepend({ QStringLiteral("application_name"), QStringLiteral("tarsvind") });
    QStringList words;
    for (const auto& [key, value] : std::as_const(pairs))
        words << key + QLatin1Char('=') + quoted(value);
    return words.join(QLatin1Char(' '));
}

ConnectionString::Pairs ConnectionString::parse(const QString& url, QString* error)
{
    const QString text = url.trimmed();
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
    const int question = rest.indexOf(QLatin1Char('?'));
    const QString query = question < 0 ? QString() : rest.mid(question + 1);
    rest = question < 0 ? rest : rest.left(question);
    const int slash = rest.indexOf(QLatin1Char('/'));
    const QString authority = slash < 0 ? rest : rest.left(slash);
    const QString database = slash < 0 ? QString() : decoded(rest.mid(slash + 1));
    const int at = authority.lastIndexOf(QLatin1Char('@'));
    const QString user = at < 0 ? QString() : authority.left(at);
    QString host = at < 0 ? authority : authority.mid(at + 1);
    if (user.contains(QLatin1Char(':')))
        pairs << qMakePair(QStringLiteral("password"), decoded(user.section(QLatin1Char(':'), 1)));
    if (!user.isEmpty())
        pairs << qMakePair(QStringLiteral("user"), decoded(user.section(QLatin1Char(':'), 0, 0)));
    const int colon = host.lastIndexOf(QLatin1Char(':'));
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
            *error = tr("не понят параметр «%1» строки подключения").arg(parameter);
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
        while (at < text.size() && text[at] != QLatin1Char('=') && !text[at].isSpace())
            ++at;
        const QString key = text.mid(keyStart, at - keyStart);
        skipSpaces();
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
