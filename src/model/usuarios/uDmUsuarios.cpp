#include "model/usuarios/uDmUsuarios.h"

#include "model/common/Sql.h"

entity::PackageDataModule<TdmUsuarios> dmUsuarios;

TdmUsuarios &CriaDmUsuarios()
{
    return dmUsuarios.get();
}

namespace {

const QString usuarioValido = QStringLiteral("NUMPROXPEDIDO > 0 AND CODLICENCA > 0 AND REMOVIDO = 0");

} // namespace

TdmUsuarios::TdmUsuarios()
    : sqlUsuario(triplo(QStringLiteral("Usuario"),
                        QStringLiteral("SELECT CODUSUARIO, NOMEUSUARIO, SENHA, TIPOUSUARIO, CODLICENCA, NUMPROXPEDIDO,"
                                       " REMOVIDO, DIRETORIOPEDIDO, DIRETORIORETORNOS, DATAATUALIZACAO"
                                       " FROM USUARIO WHERE ")
                            + usuarioValido + QStringLiteral(" AND ")
                            + model::sql::chaveOuTodos(QStringLiteral("CODUSUARIO"), QStringLiteral("P_CODUSUARIO")),
                        {QStringLiteral("USUARIO"), {QStringLiteral("CODUSUARIO")}}))
    , qryUsuarioImportacao(importacao({QStringLiteral("dspUsuarioImportacao"), QStringLiteral("cdsUsuarioImportacao")},
                                      QStringLiteral("USUARIO")))
    , qryUpdateNumPedido(QStringLiteral("UPDATE USUARIO SET NUMPROXPEDIDO = :P_NUMPROXPEDIDO"
                                        " WHERE CODUSUARIO = :P_CODUSUARIO"))
    , qryUsuarioImportacaoRapida(
          triplo(QStringLiteral("UsuarioImportacaoRapida"),
                 QStringLiteral("SELECT COALESCE(CODLAYOUT, 0) AS CODLAYOUT,"
                                " COALESCE(MASCARAARQUIVOPEDIDO, '') AS MASCARAARQUIVOPEDIDO FROM USUARIO WHERE ")
                     + usuarioValido))
{
}
