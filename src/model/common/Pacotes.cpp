#include "model/common/Pacotes.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace model {

namespace {

struct Registro
{
    QMutex mutex;
    QList<Pacote> pacotes;
};

Registro &registro()
{
    // Never destroyed: packages may register or be read while others unload.
    static Registro *const r = new Registro;
    return *r;
}

} // namespace

QList<Pacote> pacotes()
{
    Registro &r = registro();
    QMutexLocker lock(&r.mutex);
    QList<Pacote> lista = r.pacotes;
    std::sort(lista.begin(), lista.end(), [](const Pacote &a, const Pacote &b) {
        return a.nome.compare(b.nome, Qt::CaseInsensitive) < 0;
    });
    return lista;
}

QString retornaVersao(const QString &pacote)
{
    Registro &r = registro();
    QMutexLocker lock(&r.mutex);
    for (const Pacote &p : r.pacotes)
        if (p.nome.compare(pacote, Qt::CaseInsensitive) == 0)
            return p.marcador;
    return {};
}

detail::RegistroPacote::RegistroPacote(const char *nome, const char *marcador)
{
    Registro &r = registro();
    QMutexLocker lock(&r.mutex);
    // Texts of our own: the package's constants stay in the package.
    const QString n = QString::fromUtf8(nome);
    for (const Pacote &p : r.pacotes)
        if (p.nome.compare(n, Qt::CaseInsensitive) == 0)
            return;
    r.pacotes.append({n, QString::fromUtf8(marcador)});
}

} // namespace model
