-- Placeholder rows the procedures point at, added when missing.
SET TERM ^ ;

-- REMOVEREGISTROS and APAGA_REGISTROS_REMOVIDOS move the products of a
-- removed similar group to group -1 before deleting the group.
INSERT INTO "SIMILAR" (CODSIMILAR, DESCRICAO, CODSIMILARFORNEC, DATAATUALIZACAO)
  SELECT -1, 'Nenhum', '-1', CURRENT_TIMESTAMP FROM RDB$DATABASE
  WHERE NOT EXISTS (SELECT 1 FROM "SIMILAR" WHERE CODSIMILAR = -1)^
