/*
 * Builds the SQL that Usuario runs against table USUARIO. The entity's search and the quick layout
 * query share one condition for a valid user, so both choose among the same rows. The two UPDATE
 * commands go by key alone and do not test that condition; their callers take the key from a valid
 * user read just before.
 */
#include "model/usuarios/uDmUsuarios.h"

#include "model/common/Sql.h"
#include "model/usuarios/Usuarios.h"

Q_MODEL_DATA_MODULE(TdmUsuarios, CriaDmUsuarios)

namespace {

// Joined into longer WHERE clauses with AND, so an OR added here would need parentheses. A null in
// one of these columns also leaves the row out.
const QString usuarioValido = QStringLiteral("NUMPROXPEDIDO > 0 AND CODLICENCA > 0 AND REMOVIDO = 0");

} // namespace

TdmUsuarios::TdmUsuarios()
    : sqlUsuario(triplo(QStringLiteral("Usuario"),
                        model::selectDe<Usuario>() + QStringLiteral(" WHERE ")
                            + usuarioValido + QStringLiteral(" AND ")
                            + model::sql::chaveOuTodos(QStringLiteral("CODUSUARIO"), QStringLiteral("P_CODUSUARIO")),
                        {QStringLiteral("USUARIO"), {QStringLiteral("CODUSUARIO")}}))
    , qryUsuarioImportacao(importacao({QStringLiteral("dspUsuarioImportacao"), QStringLiteral("cdsUsuarioImportacao")},
                                      QStringLiteral("USUARIO")))
    , qryUpdateNumPedido(QStringLiteral("UPDATE USUARIO SET NUMPROXPEDIDO = :P_NUMPROXPEDIDO"
                                        " WHERE CODUSUARIO = :P_CODUSUARIO"))
    , qryBloqueiaUsuario(QStringLiteral("UPDATE USUARIO SET NUMPROXPEDIDO = NUMPROXPEDIDO"
                                        " WHERE CODUSUARIO = :P_CODUSUARIO"))
    , qryUsuarioImportacaoRapida(
          triplo(QStringLiteral("UsuarioImportacaoRapida"),
                 QStringLiteral("SELECT COALESCE(CODLAYOUT, 0) AS CODLAYOUT,"
                                " COALESCE(MASCARAARQUIVOPEDIDO, '') AS MASCARAARQUIVOPEDIDO FROM USUARIO WHERE ")
                     + usuarioValido))
{
}
