-- Session facts of the host database on a PostgreSQL server, in schema est03
-- beside the installation settings (est03.host_setting, carried over from the
-- stand-in's file without the role-password entries). What a session changes
-- (current company, NLS, user) lives in its own custom settings (est03.*),
-- which no other session sees and which end with it.

-- An installation setting, or NULL. Sessions read the settings only
-- through it: the table itself is the installation owner's.
CREATE FUNCTION est03.setting(p_name text) RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
  SELECT value FROM est03.host_setting WHERE name = p_name
$$;

-- A session value set with set_config, or NULL while the session has none.
CREATE FUNCTION est03.session_value(p_name text) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT nullif(current_setting('est03.' || p_name, true), '')
$$;

-- The installation's offset, for a session that did not open: priced as
-- the opened session's own setting, which is what the module's statements
-- read, so that the planner never weighs their clock as a lookup per row.
CREATE FUNCTION est03.installation_clock_offset() RETURNS text
LANGUAGE plpgsql STABLE COST 1 AS $$
BEGIN
  RETURN est03.setting('clock_offset_seconds');
END $$;

-- The server clock in whole seconds, one value per statement: the time the
-- statement started, moved by the installation's clock offset (set it in
-- est03.host_setting to pin the day a plant's sample was made for). A
-- session that opened with est03.open_session() took the offset into its
-- own setting est03.clock_offset_seconds: then the clock is a few built-in
-- calls that the server folds while it plans and reads per row at no cost.
-- The offset moves only the session's own clock, as a date it writes would.
CREATE FUNCTION est03.host_sysdate() RETURNS timestamp(0) without time zone
LANGUAGE sql STABLE AS $$
  SELECT (date_trunc('second', statement_timestamp()::timestamp without time zone)
          + make_interval(secs => coalesce(nullif(current_setting('est03.clock_offset_seconds', true), ''),
                                           est03.installation_clock_offset(), '0')::double precision)
         )::timestamp(0) without time zone
$$;

-- What USER returns: the session's user where it set one, else the
-- installation's database user.
CREATE FUNCTION est03.host_user() RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT upper(coalesce(est03.session_value('session_user'), est03.setting('database_user'), 'VORNA'))
$$;

-- The session's NLS conventions: its own after it set them, else the
-- installation's, else the host database's defaults.
CREATE FUNCTION est03.host_nls_parameter(p_name text) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT CASE upper(trim(p_name))
           WHEN 'NLS_NUMERIC_CHARACTERS' THEN
             coalesce(est03.session_value('nls_numeric_characters'), est03.setting('nls_numeric_characters'), ',.')
           WHEN 'NLS_DATE_FORMAT' THEN
             coalesce(est03.session_value('nls_date_format'), est03.setting('nls_date_format'), 'DD/MM/YYYY HH24:MI:SS')
         END
$$;
